/*
 * Fills one item card, switches its covers and marks, and turns a click into OnClicked with the
 * stored index. Two buttons are involved, the one on the card's own object and the purchase
 * button, and UpgradeMode moves the card from the first to the second. The query methods read the
 * buttons and covers themselves, so there is no separate flag to keep in step.
 */
#include "game/ui/InventoryItemUI.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"

namespace game {

TW_REGISTER_COMPONENT(InventoryItemUI)

void InventoryItemUI::Reflect(engine::Fields& f)
{
    f("_itemImage", _itemImage);
    f("_loadingImage", _loadingImage);
    f("_itemName", _itemName);
    f("_cooldownText", _cooldownText);
    f("_levelText", _levelText);
    f("_gemCostText", _gemCostText);
    f("_deactivatePanel", _deactivatePanel);
    f("_destroyPanel", _destroyPanel);
    f("_readyPanel", _readyPanel);
    f("_tutorialPanel", _tutorialPanel);
    f("_costPanel", _costPanel);
    f("_costText", _costText);
    f("_purchaseButton", _purchaseButton);
    f("_index", _index);
}

void InventoryItemUI::Methods(engine::MethodTable& m) { m("Click", &InventoryItemUI::Click); }

void InventoryItemUI::Show(const engine::Ref<engine::GameObject>& object, bool shown)
{
    if (object) object->SetActive(shown);
}

bool InventoryItemUI::Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

// Can be called again on the same card: a picture given later switches the image object back on.
void InventoryItemUI::Initialize(const std::shared_ptr<engine::Sprite>& image, const std::string& name, int32_t index)
{
    if (_itemImage) {
        _itemImage->Picture = image;
        // Without a picture the name alone tells the tower.
        _itemImage->GetGameObject().SetActive(image != nullptr);
    }
    if (_itemName) _itemName->SetText(name);
    _index = index;
}

void InventoryItemUI::UpdatePanel(int32_t level, int32_t cost, int32_t)
{
    if (_costText) _costText->SetText(std::to_string(cost) + " @");
    if (_levelText) _levelText->SetText(std::to_string(level + 1));
}

void InventoryItemUI::SetGemCost(int32_t cost)
{
    if (_gemCostText) _gemCostText->SetText(std::to_string(cost));
}

void InventoryItemUI::SetMaxText()
{
    // UpdatePanel writes to the same text, so this has to come after it, or the price replaces the
    // word.
    if (_costText) _costText->SetText(MAX_TEXT);
}

void InventoryItemUI::SetActive(bool active)
{
    if (auto* button = GetComponent<engine::Button>()) button->SetInteractable(active);
    Show(_deactivatePanel, !active);
}

void InventoryItemUI::SetInteractable(bool active)
{
    if (_purchaseButton) _purchaseButton->SetInteractable(active);
}

void InventoryItemUI::DestroyMode() { Show(_destroyPanel, true); }

void InventoryItemUI::NormalMode() { Show(_destroyPanel, false); }

void InventoryItemUI::UpgradeMode()
{
    // Disabled, not just made non-interactable: SetActive changes only the latter, so a later
    // SetActive(true) does not bring this button back.
    if (auto* button = GetComponent<engine::Button>()) button->SetEnabled(false);
    if (_purchaseButton) _purchaseButton->GetGameObject().SetActive(true);
}

void InventoryItemUI::ActivateTutorial(bool active) { Show(_tutorialPanel, active); }

void InventoryItemUI::Click()
{
    // The mark goes before the listeners run, so a listener that calls ActivateTutorial(true)
    // keeps its mark.
    Show(_tutorialPanel, false);
    OnClicked.Invoke(_index);
}

void InventoryItemUI::Press()
{
    if (auto* button = GetComponent<engine::Button>()) button->Click();
}

std::shared_ptr<engine::Sprite> InventoryItemUI::GetSprite() const { return _itemImage ? _itemImage->Picture : nullptr; }

bool InventoryItemUI::Usable() const
{
    const auto* button = GetComponent<engine::Button>();
    // Both checks are needed, since UpgradeMode disables the button while SetActive only changes
    // Interactable.
    return button && button->IsActiveAndEnabled() && button->Interactable;
}

bool InventoryItemUI::CanPurchase() const
{
    // Reflects the button's state alone; neither price nor balance is looked at here.
    return _purchaseButton && _purchaseButton->IsActiveAndEnabled() && _purchaseButton->Interactable;
}

bool InventoryItemUI::Taken() const { return Shown(_destroyPanel); }

bool InventoryItemUI::TutorialShown() const { return Shown(_tutorialPanel); }

} // namespace game
