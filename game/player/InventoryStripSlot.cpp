/*
 * Shows one item and turns a click into a call of OnClicked with the index last given to
 * Initialize. Press goes through the button instead of calling Click itself, so the state set by
 * SetActive holds for key presses too.
 */
#include "game/player/InventoryStripSlot.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"

#include <string>

namespace game {

TW_REGISTER_COMPONENT(InventoryStripSlot)

void InventoryStripSlot::Reflect(engine::Fields& f)
{
    f("_button", _button);
    f("_picture", _picture);
    f("_nameText", _nameText);
    f("_costText", _costText);
    f("_cover", _cover);
    f("_index", _index);
}

void InventoryStripSlot::Methods(engine::MethodTable& m) { m("Click", &InventoryStripSlot::Click); }

void InventoryStripSlot::Initialize(const std::shared_ptr<engine::Sprite>& picture, const std::string& name, int32_t index)
{
    // Without a picture the name alone tells the tower.
    if (_picture) {
        _picture->Picture = picture;
        _picture->GetGameObject().SetActive(picture != nullptr);
    }
    if (_nameText) _nameText->SetText(name);
    _index = index;
}

void InventoryStripSlot::SetGemCost(int32_t cost)
{
    // An item without a world object never gets here from the strip, so its text stays as the
    // prefab has it.
    if (_costText) _costText->SetText(std::to_string(cost));
}

void InventoryStripSlot::SetActive(bool active)
{
    if (_button) _button->SetInteractable(active);
    if (_cover) _cover->SetActive(!active);
}

void InventoryStripSlot::Press()
{
    if (_button) _button->Click();
}

void InventoryStripSlot::Click() { OnClicked.Invoke(_index); }

} // namespace game
