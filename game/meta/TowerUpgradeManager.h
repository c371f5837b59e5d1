#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/UiRect.h"
#include "game/services/LevelData.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/InventoryItem.h"
#include "game/meta/UpgradeData.h"
#include "game/meta/UpgradeType.h"
#include "game/ui/InventoryItemUI.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace game {

// The upgrade panels: one per unlocked item that has an upgrade, showing the levels bought,
// the price and whether it can be bought now. A purchase spends money, stores the new level,
// price and multiplier, and reports the analytics events. The price grows linearly with the
// level bought; the cap grows with the player's level. Everything lives in the progress
// store: the panels are built anew whenever a scene with them starts.
class TowerUpgradeManager final : public engine::Component {
    TW_COMPONENT(TowerUpgradeManager)

public:
    static constexpr const char* LEVEL = Progress::LEVEL_PREFIX;
    static constexpr const char* COST = Progress::COST_PREFIX;
    static constexpr int64_t PURCHASE_PULSE_MS = 70;
    // A panel is named PANEL_PREFIX followed by its item's name, its purchase button
    // BUY_PREFIX followed by the name.
    static constexpr const char* PANEL_PREFIX = "Upgrade";
    static constexpr const char* BUY_PREFIX = "Buy";

    // Hears every offered multiplier's OnMultiplierChanged from Initialize on.
    engine::CallbackList<StatMultiplier*> OnUpgradePurchased;

    // A panel for an unlocked item, with the first upgrade whose multiplier sits on the
    // item's template; an item without one gets no panel.
    void AddItem(const InventoryItem& item);
    // Prices from the progress, the refresh on every spending, the panels' first state.
    void Initialize();
    // A panel's click: buys the next level of its upgrade when the money covers it.
    void TryPurchase(int32_t panelIndex);
    void UpdatePanels();

    const std::vector<engine::Ref<InventoryItemUI>>& Items() const { return _items; }
    // The upgrade of panel `index`; none for an index without a panel.
    const UpgradeType* Offered(int32_t index) const;

    void Reflect(engine::Fields& f) override;
    void OnDestroy() override;

private:
    // The authored list, copied from the upgrade data the first time it is needed (the
    // catalogue may offer items before this component wakes).
    std::vector<UpgradeType>& Upgrades();
    UpgradeType* FindUpgrade(const InventoryItem& item);
    static int32_t StoredLevel(const UpgradeType& upgrade);

    std::vector<UpgradeType> _upgrades;
    std::shared_ptr<UpgradeData> _upgradeData;
    std::shared_ptr<LevelData> _levelData;
    engine::Ref<CurrencySystem> currencySystem;
    engine::Ref<engine::GameObject> _attentionObject;
    engine::Ref<engine::UiRect> _itemsContent;
    engine::Ref<InventoryItemUI> _itemPrefab;

    // Index-aligned with _items; they point into _upgrades, which no longer changes size.
    std::vector<UpgradeType*> _currentUpgrades;
    std::vector<engine::Ref<InventoryItemUI>> _items;
    bool _listsMade = false;
    bool _initialized = false;
    size_t _moneyListener = 0;
    std::vector<std::pair<engine::Ref<StatMultiplier>, size_t>> _joined;
};

} // namespace game
