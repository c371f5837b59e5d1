#pragma once

#include "engine/scene/Component.h"
#include "game/economy/InventoryData.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <memory>

namespace game {

class PlayerInventory;
class TowerSelectionManager;
class TowerUpgradeManager;

// Feeds the towers unlocked at the saved level and stage to the towers panel and the upgrade
// panels when a scene starts, and tells the stage whether a new tower comes within the next
// five stages.
//
// A scene without a towers panel may name the player's inventory instead (`_playerInventory`,
// and no `_towerSelectionManager`): before the first frame the manager then gives it the
// first unlocked towers in catalogue order, as many as the panel lets a player choose, as if
// the player had chosen them.
// With a towers panel, only the panel's confirmation hands towers to the player.
class PlayerTowersManager final : public engine::Component {
    TW_COMPONENT(PlayerTowersManager)

public:
    bool HasTowers(int32_t level, int32_t stage) const { return GetTowerSprite(level, stage) != nullptr; }
    std::shared_ptr<engine::Sprite> GetTowerSprite(int32_t level, int32_t stage) const;
    int32_t GetMaxStage(int32_t level, int32_t stage) const;
    UnlockSteps GetUnlockSteps(int32_t level, int32_t stage) const;
    const InventoryData* Data() const { return _inventoryData.get(); }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    // The stand-in for the towers panel, in scenes that have none.
    void HandOutWithoutSelection() const;

    std::shared_ptr<InventoryData> _inventoryData;
    engine::Ref<TowerSelectionManager> _towerSelectionManager;
    engine::Ref<TowerUpgradeManager> _towerUpgradeManager;
    engine::Ref<PlayerInventory> _playerInventory;
};

} // namespace game
