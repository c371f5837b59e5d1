/*
 * Switches a slot between its picture and its placeholder by activating one object and
 * deactivating the other. No separate flag is stored: Empty reads the state back from the picture
 * object.
 */
#include "game/ui/SelectionItemUI.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"

namespace game {

TW_REGISTER_COMPONENT(SelectionItemUI)

void SelectionItemUI::Reflect(engine::Fields& f)
{
    f("_itemImage", _itemImage);
    f("_hammerImage", _hammerImage);
    f("_index", _index);
}

void SelectionItemUI::Methods(engine::MethodTable& m) { m("Click", &SelectionItemUI::Click); }

void SelectionItemUI::Initialize(const std::shared_ptr<engine::Sprite>& itemSprite, int32_t index)
{
    _index = index;
    if (_itemImage) {
        _itemImage->Picture = itemSprite;
        _itemImage->GetGameObject().SetActive(true);
    }
    if (_hammerImage) _hammerImage->SetActive(false);
}

void SelectionItemUI::Unselect()
{
    if (_hammerImage) _hammerImage->SetActive(true);
    if (_itemImage) _itemImage->GetGameObject().SetActive(false);
}

void SelectionItemUI::Click() { OnClicked.Invoke(_index); }

// Uses the object's own switch, not its parents', so a filled slot stays filled while the panel
// around it is hidden.
bool SelectionItemUI::Empty() const { return !_itemImage || !_itemImage->GetGameObject().ActiveSelf(); }

} // namespace game
