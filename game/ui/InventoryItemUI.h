#pragma once

#include "engine/core/CallbackList.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/InventoryItem.h"

#include <cstdint>
#include <memory>
#include <string>

namespace game {

// The panel of one tower item, in the level's inventory strip, the towers panel's list of
// available towers and the upgrade list: the tower's picture, name, upgrade level (counted
// from 1), gem cost and upgrade price ("{0} @", or "MAX"). It can be greyed out, covered as
// taken into the choice, marked for the tutorial, and reports a click with its slot index.
// In the upgrade list it is clicked through its purchase button instead of its own.
class InventoryItemUI final : public engine::Component {
    TW_COMPONENT(InventoryItemUI)

public:
    static constexpr const char* MAX_TEXT = "MAX";

    // Called with the panel's index on a click.
    engine::CallbackList<int32_t> OnClicked;

    void Initialize(const std::shared_ptr<engine::Sprite>& image, const std::string& name, int32_t index);
    // The upgrade price as "{0} @" and the level as "{0}" with level + 1 (saved levels
    // count from 0); `maxLevel` is not shown.
    void UpdatePanel(int32_t level, int32_t cost, int32_t maxLevel);
    void SetGemCost(int32_t cost);
    void SetMaxText();
    // The panel's own button clickable and the grey cover off, or neither.
    void SetActive(bool active);
    // The purchase button clickable or not.
    void SetInteractable(bool active);
    // The taken cover on (DestroyMode) or off (NormalMode).
    void DestroyMode();
    void NormalMode();
    // The panel's own button off and the purchase button shown: it is clicked through that.
    void UpgradeMode();
    void ActivateTutorial(bool active);
    // A press of the panel's button or its purchase button: the tutorial mark goes, then
    // OnClicked hears the index.
    void Click();
    // Presses the panel's own button as a tap does: nothing while greyed out or in upgrade mode.
    void Press();
    void SetItem(const InventoryItem& item) { _inventoryItem = item; }
    const InventoryItem& GetItem() const { return _inventoryItem; }
    std::shared_ptr<engine::Sprite> GetSprite() const;

    int32_t Index() const { return _index; }
    bool Usable() const;
    bool CanPurchase() const;
    bool Taken() const;
    bool TutorialShown() const;
    engine::Button* PurchaseButton() const { return _purchaseButton.Get(); }

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);

private:
    static void Show(const engine::Ref<engine::GameObject>& object, bool shown);
    static bool Shown(const engine::Ref<engine::GameObject>& object);

    engine::Ref<engine::Image> _itemImage;
    engine::Ref<engine::Image> _loadingImage;
    engine::Ref<engine::Text> _itemName;
    engine::Ref<engine::Text> _cooldownText;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<engine::Text> _gemCostText;
    engine::Ref<engine::GameObject> _deactivatePanel;
    engine::Ref<engine::GameObject> _destroyPanel;
    engine::Ref<engine::GameObject> _readyPanel;
    engine::Ref<engine::GameObject> _tutorialPanel;
    engine::Ref<engine::GameObject> _costPanel;
    engine::Ref<engine::Text> _costText;
    engine::Ref<engine::Button> _purchaseButton;
    int32_t _index = 0;
    InventoryItem _inventoryItem;
};

} // namespace game
