#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/meta/InventoryData.h"

#include <cstdint>
#include <memory>

namespace game {

class PlayerInventory;

// Hands the towers unlocked at the saved level and stage out when a scene starts, and tells
// the stage whether a new tower comes within the next five stages.
//
// The towers panel, where the player chooses up to four of the unlocked towers, is not part
// of the game yet. Until it is, the manager stands in for the choice: before the first frame
// it gives the player's inventory the first MAX_CARRIED unlocked items in catalogue order,
// as if the player had chosen them.
class PlayerTowersManager final : public engine::Component {
    TW_COMPONENT(PlayerTowersManager)

public:
    // The most towers a player carries into a stage.
    static constexpr int32_t MAX_CARRIED = 4;

    bool HasTowers(int32_t level, int32_t stage) const { return GetTowerSprite(level, stage) != nullptr; }
    std::shared_ptr<engine::Sprite> GetTowerSprite(int32_t level, int32_t stage) const;
    int32_t GetMaxStage(int32_t level, int32_t stage) const;
    const InventoryData* Data() const { return _inventoryData.get(); }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    std::shared_ptr<InventoryData> _inventoryData;
    engine::Ref<PlayerInventory> _playerInventory;
};

} // namespace game
