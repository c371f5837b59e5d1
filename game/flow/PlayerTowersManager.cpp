/*
 * Hands the items that the inventory data gives for the saved level and stage to whoever offers
 * them. Awake fills the selection and upgrade managers, and Start then initializes the upgrade
 * manager, which therefore has its items by that time. In a scene without a selection manager,
 * Start puts the towers straight into the player's inventory instead. The getters pass questions
 * on to the same data.
 */
#include "game/flow/PlayerTowersManager.h"

#include "engine/reflect/Fields.h"
#include "game/services/Progress.h"
#include "game/flow/TowerSelectionManager.h"
#include "game/meta/TowerUpgradeManager.h"
#include "game/player/PlayerInventory.h"
#include "game/world/TowerBase.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerTowersManager)

void PlayerTowersManager::Reflect(engine::Fields& f)
{
    f("_inventoryData", _inventoryData);
    f("_towerSelectionManager", _towerSelectionManager);
    f("_towerUpgradeManager", _towerUpgradeManager);
    f("_playerInventory", _playerInventory);
}

void PlayerTowersManager::Awake()
{
    if (!_inventoryData) return;
    for (const InventoryItem& item : _inventoryData->GetItems(Progress::CurrentLevel(), Progress::CurrentStage())) {
        if (_towerSelectionManager) _towerSelectionManager->AddItem(item);
        if (_towerUpgradeManager) _towerUpgradeManager->AddItem(item);
    }
}

void PlayerTowersManager::Start()
{
    if (_towerUpgradeManager) _towerUpgradeManager->Initialize();
    // Where there is a selection manager, the choice is left to it and nothing is handed out here.
    if (_playerInventory && !_towerSelectionManager) HandOutWithoutSelection();
}

void PlayerTowersManager::HandOutWithoutSelection() const
{
    if (!_inventoryData) return;
    int32_t carried = 0;
    for (const InventoryItem& item : _inventoryData->GetItems(Progress::CurrentLevel(), Progress::CurrentStage())) {
        // Skipped entries do not use up the limit, since `carried` rises just for towers handed
        // out; the data's order decides which ones get in.
        if (carried == TowerSelectionManager::MAX_SELECTED) break;
        // What the panel would offer: towers, not the upgrade-only entries.
        const WorldObject* prefab = item.ItemWorldObject();
        if (!prefab || !prefab->GetComponent<TowerBase>()) continue;
        _playerInventory->AddItem(item);
        ++carried;
    }
}

std::shared_ptr<engine::Sprite> PlayerTowersManager::GetTowerSprite(int32_t level, int32_t stage) const
{
    // Without inventory data the getters answer with a neutral value: no sprite, stage 0 or
    // default unlock steps.
    return _inventoryData ? _inventoryData->GetItemSprite(level, stage) : nullptr;
}

int32_t PlayerTowersManager::GetMaxStage(int32_t level, int32_t stage) const
{
    return _inventoryData ? _inventoryData->GetMaxStage(level, stage) : 0;
}

UnlockSteps PlayerTowersManager::GetUnlockSteps(int32_t level, int32_t stage) const
{
    return _inventoryData ? _inventoryData->GetUnlockSteps(level, stage) : UnlockSteps{};
}

} // namespace game
