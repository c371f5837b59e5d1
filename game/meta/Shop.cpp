/*
 * Runs a shop whose purchases and selection live in the settings store, under keys made from
 * _shopType. Start collects the items, listens to their presses and announces the stored
 * selection. A press goes to TrySelectItem, which sends an item not yet owned to TryPurchaseItem;
 * a successful purchase comes back to TrySelectItem and is selected at once.
 */
#include "game/meta/Shop.h"

#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/services/VibratorWrapper.h"
#include "game/economy/CurrencySystem.h"
#include "game/meta/ShopItem.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(Shop)

namespace {
constexpr int64_t PURCHASE_PULSE_MS = 70;

engine::SettingsStore& Store() { return engine::Runtime::Instance().Store(); }
} // namespace

void Shop::Reflect(engine::Fields& f)
{
    f("_itemCost", _itemCost).Min(0);
    f("_shopType", _shopType);
    f("_selectRect", _selectRect);
    f("_shopTransform", _shopTransform);
    f("currencySystem", currencySystem);
    f("shopItems", shopItems);
}

// Item 0 is owned from the outset, which fits SelectedIndex falling back to 0 when nothing is
// stored. Done in Awake so that Start already finds it purchased.
void Shop::Awake() { Store().SetInt(Progress::PurchasedKey(_shopType, 0), 1); }

bool Shop::IsPurchased(int32_t index) const { return Store().GetInt(Progress::PurchasedKey(_shopType, index), 0) != 0; }

int32_t Shop::SelectedIndex() const { return Store().GetInt(Progress::SelectedKey(_shopType), 0); }

void Shop::Start()
{
    currencySystem = GetGameObject().GetScene().FindObjectOfType<CurrencySystem>();
    shopItems.clear();
    if (_shopTransform) {
        std::vector<ShopItem*> found;
        _shopTransform->GetGameObject().GetComponentsInChildren(found, true);
        for (ShopItem* item : found) shopItems.emplace_back(item);
    }
    const int32_t selected = SelectedIndex();
    for (const engine::Ref<ShopItem>& ref : shopItems) {
        ShopItem* item = ref.Get();
        if (!item) continue;
        item->OnSelected.Add(WhileAlive(*this, &Shop::TrySelectItem));
        if (item->lockImage) item->lockImage->SetActive(true);
        if (IsPurchased(item->index)) item->Purchased();
        if (item->costText) item->costText->SetText(std::to_string(_itemCost) + " @");
        // Compares the item's own index, not its place in the list, so the order in which the
        // children are found does not matter.
        if (item->index == selected) {
            Highlight(*item);
            // Reaches only listeners added before this point, which is why PlayerSkins subscribes
            // in Awake.
            OnItemSelected.Invoke(item->index);
        }
    }
}

void Shop::TrySelectItem(ShopItem& item)
{
    if (!IsPurchased(item.index)) {
        TryPurchaseItem(item);
        return;
    }
    // Taken before the listeners run, because `item` itself may not be used once one of them has
    // destroyed it.
    const engine::Ref<ShopItem> pressed(&item);
    Store().SetInt(Progress::SelectedKey(_shopType), item.index);
    OnItemSelected.Invoke(item.index);
    // A listener may have destroyed the item's button.
    if (ShopItem* still = pressed.Get()) Highlight(*still);
}

void Shop::TryPurchaseItem(ShopItem& item)
{
    // The money is taken here, as the last condition; past this line the purchase goes through.
    // Without a currency system nothing can be bought.
    if (!currencySystem || !currencySystem->DecreaseMoney(static_cast<float>(_itemCost))) return;
    const engine::Ref<ShopItem> bought(&item);
    // Copied while the item is sure to exist; the store and the listeners below use the copy.
    const int32_t index = item.index;
    item.Purchased();
    // Must be stored before TrySelectItem is called below: that call checks IsPurchased and would
    // otherwise come back here and charge again.
    Store().SetInt(Progress::PurchasedKey(_shopType, index), 1);
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(PURCHASE_PULSE_MS);
    OnItemPurchased.Invoke(index);
    if (ShopItem* still = bought.Get()) TrySelectItem(*still);
}

void Shop::Highlight(ShopItem& item)
{
    if (!_selectRect) return;
    engine::Transform& frame = _selectRect->GetGameObject().GetTransform();
    // One frame serves the whole shop, so moving it under this item also takes the highlight off
    // the previous one.
    frame.SetParent(&item.GetGameObject().GetTransform(), false);
    frame.SetAsFirstSibling();
    // Clears the offset left from the former parent, so the frame sits on the new item.
    frame.SetLocalPosition(engine::Vec3::Zero());
    _selectRect->SetAnchoredPosition(engine::Vec2{0.0f, 0.0f});
}

} // namespace game
