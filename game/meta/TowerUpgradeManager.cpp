/*
 * Turns offered items into upgrade panels and sells upgrade levels through them. AddItem pairs an
 * item with its upgrade and appends both panel and upgrade, so one index fits _items and
 * _currentUpgrades alike. Initialize has to follow the AddItem calls, since it prices and joins
 * only the upgrades offered by then. A click carries the panel's index to TryPurchase, which
 * writes level and price to the store, and UpdatePanels reads the level back from there.
 */
#include "game/meta/TowerUpgradeManager.h"

#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"
#include "game/services/VibratorWrapper.h"
#include "game/meta/AnalyticLevelEvent.h"
#include "game/meta/PurchaseEventSender.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <limits>

namespace game {

TW_REGISTER_COMPONENT(TowerUpgradeManager)

namespace {

engine::SettingsStore& Store() { return engine::Runtime::Instance().Store(); }

// (cap + 1) x (level + 1) - 1: an authored cap of 2 gives 2 on level 0, 5 on level 1, 8 on
// level 2. Held to int32 for stored levels far past the level list.
int32_t LevelCap(int32_t authored, int32_t level)
{
    // The product is taken in 64 bits, where two int32 factors cannot overflow: 2 authored at
    // stored level 1,000,000,000 gives 3,000,000,002, which is then held to 2,147,483,647.
    const int64_t cap = (static_cast<int64_t>(authored) + 1) * (static_cast<int64_t>(level) + 1) - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(cap, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

void TowerUpgradeManager::Reflect(engine::Fields& f)
{
    f("_upgrades", _upgrades);
    f("_upgradeData", _upgradeData);
    f("_levelData", _levelData);
    f("currencySystem", currencySystem);
    f("_attentionObject", _attentionObject);
    f("_itemsContent", _itemsContent);
    f("_itemPrefab", _itemPrefab);
}

std::vector<UpgradeType>& TowerUpgradeManager::Upgrades()
{
    if (!_listsMade) {
        // The flag is not cleared again, so the list is copied once; a second copy could move the
        // elements that _currentUpgrades points to. Without upgrade data the reflected _upgrades
        // stay in use.
        _listsMade = true;
        if (_upgradeData) _upgrades = _upgradeData->Upgrades();
    }
    return _upgrades;
}

UpgradeType* TowerUpgradeManager::FindUpgrade(const InventoryItem& item)
{
    const WorldObject* prefab = item.ItemWorldObject();
    if (!prefab) return nullptr;
    for (UpgradeType& upgrade : Upgrades()) {
        // Item and multiplier belong together when they sit on the same game object, so the
        // addresses are compared. Entries without a multiplier are passed over, so an offered
        // upgrade had one when it was matched.
        if (upgrade.StatMultiplier && &upgrade.StatMultiplier->GetGameObject() == &prefab->GetGameObject()) return &upgrade;
    }
    return nullptr;
}

int32_t TowerUpgradeManager::StoredLevel(const UpgradeType& upgrade)
{
    // Keyed by the multiplier's type name, so upgrades whose multipliers give the same name share
    // one level; 0 until the first purchase.
    return Store().GetInt(Progress::LevelKey(upgrade.StatMultiplier->GetTypeName()), 0);
}

const UpgradeType* TowerUpgradeManager::Offered(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < _currentUpgrades.size() ? _currentUpgrades[static_cast<size_t>(index)]
                                                                              : nullptr;
}

void TowerUpgradeManager::AddItem(const InventoryItem& item)
{
    // Without an upgrade there is nothing to buy, and a panel would stand for another's.
    UpgradeType* upgrade = FindUpgrade(item);
    if (!upgrade || !_itemPrefab || !_itemsContent) return;
    // The panel's place in both lists, taken before either grows: the third panel gets 2, the
    // index TryPurchase looks up.
    const auto index = static_cast<int32_t>(_items.size());
    InventoryItemUI& panel = engine::Instantiate(*_itemPrefab, &_itemsContent->GetTransform());
    // Named after its item, so a script or the autoplayer finds the panel of a tower.
    panel.GetGameObject().SetName(std::string(PANEL_PREFIX) + item.ItemName());
    if (engine::Button* buy = panel.PurchaseButton()) buy->GetGameObject().SetName(std::string(BUY_PREFIX) + item.ItemName());
    panel.Initialize(item.ItemSprite(), item.ItemName(), index);
    panel.SetItem(item);
    panel.UpgradeMode();
    panel.OnClicked.Add(WhileAlive(*this, &TowerUpgradeManager::TryPurchase));
    _items.emplace_back(&panel);

    upgrade->UpgradePanel = &panel;
    // Overwrites the cap in this manager's copy, so an upgrade must be offered once only: a cap of
    // 2 at level 1 becomes 5, and a second pass would make it 11.
    upgrade->MaxLevel = LevelCap(upgrade->MaxLevel, Progress::CurrentLevel());
    _currentUpgrades.push_back(upgrade);
}

void TowerUpgradeManager::Initialize()
{
    // The flag keeps a repeated call from joining OnMoneyDecreased twice, and tells OnDestroy that
    // Initialize has run.
    if (currencySystem && !_initialized) {
        _moneyListener = currencySystem->OnMoneyDecreased.Add(WhileAlive(*this, &TowerUpgradeManager::UpdatePanels));
    }
    _initialized = true;
    for (UpgradeType* upgrade : _currentUpgrades) {
        const std::string name = upgrade->StatMultiplier->GetTypeName();
        upgrade->Cost = Store().GetInt(Progress::CostKey(name), upgrade->StartCost);
        // The multiplier sits on a template that outlives the scene: the join is undone
        // when this manager goes.
        const size_t token = upgrade->StatMultiplier->OnMultiplierChanged.Add(
            WhileAlive(*this, [](TowerUpgradeManager& manager, StatMultiplier* m) { manager.OnUpgradePurchased.Invoke(m); }));
        _joined.emplace_back(upgrade->StatMultiplier, token);
    }
    UpdatePanels();
}

void TowerUpgradeManager::UpdatePanels()
{
    const int32_t playerLevel = Progress::CurrentLevel();
    bool any = false;
    for (UpgradeType* upgrade : _currentUpgrades) {
        InventoryItemUI* panel = upgrade->UpgradePanel.Get();
        if (!panel) continue;
        if (playerLevel < upgrade->RequiredPlayerLevel) panel->GetGameObject().SetActive(false);
        const int32_t level = StoredLevel(*upgrade);
        panel->UpdatePanel(level, upgrade->Cost, upgrade->MaxLevel);
        const bool buyable = currencySystem && currencySystem->HasMoney(static_cast<float>(upgrade->Cost)) &&
                             level < upgrade->MaxLevel;
        panel->SetInteractable(buyable);
        if (level == upgrade->MaxLevel) panel->SetMaxText();
        // Hidden panels count too: the marker tells of any upgrade to be had.
        any = any || buyable;
    }
    if (_attentionObject) _attentionObject->SetActive(any);
}

void TowerUpgradeManager::TryPurchase(int32_t panelIndex)
{
    if (panelIndex < 0 || static_cast<size_t>(panelIndex) >= _currentUpgrades.size() || !currencySystem) return;
    UpgradeType& upgrade = *_currentUpgrades[static_cast<size_t>(panelIndex)];
    // A spending refreshes the panels through OnMoneyDecreased.
    if (!currencySystem->DecreaseMoney(static_cast<float>(upgrade.Cost))) return;
    const std::string name = upgrade.StatMultiplier->GetTypeName();
    // The level being bought. The price computed below is that of the next one: StartCost 100 and
    // CostMultiplier 12.5 give 112 after the first purchase, the fraction cut off, and 125 after
    // the second.
    const int32_t level = StoredLevel(upgrade) + 1;
    Store().SetInt(Progress::LevelKey(name), level);
    upgrade.Cost = upgrade.StartCost + static_cast<int32_t>(upgrade.CostMultiplier * static_cast<float>(level));
    upgrade.StatMultiplier->IncreaseBy(upgrade.DeltaStatMultiplier, std::string());
    Store().SetInt(Progress::CostKey(name), upgrade.Cost);
    tidewell::analytic::PurchaseEventSender::SendUpgradePurchased(name, level);
    if (GameConfig::HasVibration()) VibratorWrapper::Vibrate(PURCHASE_PULSE_MS);
    // The stored key makes this event go out once per progress store, not once per scene.
    if (!Store().HasKey(Progress::UPGRADE_FIRST_TIME)) {
        tidewell::analytic::AnalyticLevelEvent::UpgradingFirstTime();
        Store().SetInt(Progress::UPGRADE_FIRST_TIME, 1);
    }
    // A refresh set off by the payment ran before the new level and price were in place, so the
    // panels are brought up to date once more.
    UpdatePanels();
}

void TowerUpgradeManager::OnDestroy()
{
    if (currencySystem && _initialized) currencySystem->OnMoneyDecreased.Remove(_moneyListener);
    for (const auto& [multiplier, token] : _joined) {
        if (multiplier) multiplier->OnMultiplierChanged.Remove(token);
    }
    _joined.clear();
}

} // namespace game
