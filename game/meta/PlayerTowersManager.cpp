/*
 * Fills the player's inventory at scene start and answers the stage's questions about towers. All
 * answers come from _inventoryData; without it there is no sprite, the maximum stage is 0 and
 * nothing is handed out.
 */
#include "game/meta/PlayerTowersManager.h"

#include "engine/reflect/Fields.h"
#include "game/flow/Progress.h"
#include "game/player/PlayerInventory.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(PlayerTowersManager)

void PlayerTowersManager::Reflect(engine::Fields& f)
{
    f("_inventoryData", _inventoryData);
    f("_playerInventory", _playerInventory);
}

void PlayerTowersManager::Start()
{
    if (!_inventoryData || !_playerInventory) return;
    const std::vector<InventoryItem> items = _inventoryData->GetItems(Progress::CurrentLevel(), Progress::CurrentStage());
    // Six unlocked items give four carried, two give two; the smaller count also keeps the loop
    // within the list.
    const size_t carried = std::min(items.size(), static_cast<size_t>(MAX_CARRIED));
    for (size_t i = 0; i < carried; ++i) _playerInventory->AddItem(items[i]);
}

std::shared_ptr<engine::Sprite> PlayerTowersManager::GetTowerSprite(int32_t level, int32_t stage) const
{
    return _inventoryData ? _inventoryData->GetItemSprite(level, stage) : nullptr;
}

int32_t PlayerTowersManager::GetMaxStage(int32_t level, int32_t stage) const
{
    return _inventoryData ? _inventoryData->GetMaxStage(level, stage) : 0;
}

} // namespace game
