/*
 * Rebuilds a row of slot buttons from a list of items and passes key presses and enabling on to
 * them by index. UpdateInventory fills _slots in item order, so the position there, the slot's own
 * index and the number the listener gets agree. Update and ActivateItemMode work on that list and
 * skip positions it does not have.
 */
#include "game/player/InventoryStrip.h"

#include "engine/input/Input.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"

namespace game {

TW_REGISTER_COMPONENT(InventoryStrip)

namespace {
constexpr engine::Key SLOT_KEYS[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3, engine::Key::Alpha4};
} // namespace

void InventoryStrip::Reflect(engine::Fields& f)
{
    f("_content", _content);
    f("_slotPrefab", _slotPrefab);
    f("_spacing", _spacing);
}

void InventoryStrip::Awake()
{
    // The newest strip wins; the earlier one is destroyed before instance moves on and loses it.
    if (instance && instance.Get() != this) engine::Destroy(*instance);
    instance = this;
}

void InventoryStrip::UpdateInventory(const std::vector<InventoryItem>& items, const std::function<void(int32_t)>& listener)
{
    // Cleared before the early return, so that no old slot can still be pressed or enabled when
    // nothing is built.
    _slots.clear();
    if (!_content || !_slotPrefab) return;
    engine::Transform& content = _content->GetTransform();
    for (engine::Transform* child : content.Children()) engine::Destroy(child->GetGameObject());
    const int32_t count = static_cast<int32_t>(items.size());
    for (int32_t i = 0; i < count; ++i) {
        const InventoryItem& item = items[static_cast<size_t>(i)];
        InventoryStripSlot& slot = engine::Instantiate(*_slotPrefab, &content);
        // The slot is named after its item, so input scripts can tap it by the item's name.
        slot.GetGameObject().SetName(item.ItemName());
        // Offsets count back from the last item: three items at a spacing of 132 stand at -264,
        // -132 and 0.
        if (auto* rect = slot.GetComponent<engine::UiRect>())
            rect->SetAnchoredPosition({-static_cast<float>(count - 1 - i) * _spacing, 0.0f});
        slot.Initialize(item.ItemSprite(), item.ItemName(), i);
        if (const WorldObject* prefab = item.ItemWorldObject()) slot.SetGemCost(prefab->Cost());
        slot.OnClicked.Clear();
        slot.OnClicked.Add(listener);
        _slots.emplace_back(&slot);
    }
}

void InventoryStrip::ActivateItemMode(int32_t index, bool active)
{
    if (index < 0 || index >= static_cast<int32_t>(_slots.size())) return;
    if (InventoryStripSlot* slot = _slots[static_cast<size_t>(index)].Get()) slot->SetActive(active);
}

void InventoryStrip::Update()
{
    for (size_t i = 0; i < std::size(SLOT_KEYS) && i < _slots.size(); ++i) {
        if (!engine::Input::GetKeyDown(SLOT_KEYS[i])) continue;
        if (InventoryStripSlot* slot = _slots[i].Get()) slot->Press();
    }
}

} // namespace game
