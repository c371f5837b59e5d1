#pragma once

#include "engine/reflect/Asset.h"
#include "game/economy/InventoryItemData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// Where a stage stands between two unlocks: Done stages played since the last unlock (or
// since the campaign's start, before the first one) and Between stages from that unlock to
// the next. Between is 0 or less when no group comes later.
struct UnlockSteps {
    int32_t Done = 0;
    int32_t Between = 0;
};

// The tower catalogue: groups of items with the level and stage at which each unlocks.
// Items stay unlocked for good. Every operation takes a zero-based level and stage and works
// on the absolute stage index level x 5 + stage, so a stage past 4 reads as a later level's.
// The groups are authored in ascending order of their unlock index, each with an item.
class InventoryData final : public engine::Asset {
    TW_ASSET(InventoryData)

public:
    // Every item of every group unlocked at that point, group after group.
    std::vector<InventoryItem> GetItems(int32_t level, int32_t stage) const;
    // Whether groups are still to come.
    bool HasItems(int32_t level, int32_t stage) const;
    // The first item of the last group unlocked at that point; none before the first group.
    const InventoryItem* GetItem(int32_t level, int32_t stage) const;
    // The picture of the next tower when a group unlocks within the next five stages.
    std::shared_ptr<engine::Sprite> GetItemSprite(int32_t level, int32_t stage) const;
    // The next unlock index after that point (the last group's when none is later; 0 for an
    // empty catalogue).
    int32_t GetLevelNumber(int32_t level, int32_t stage) const;
    // How far GetLevelNumber jumps at the first stage from stage - 1 to stage + 4 where it
    // changes; 0 when it does not change.
    int32_t GetMaxStage(int32_t level, int32_t stage) const;
    // The steps of that stage between the last unlock at or before it and the next one,
    // counted across level boundaries: winning it makes Done + 1 of Between, and the next
    // tower is earned when the two meet (the following stage holds it).
    UnlockSteps GetUnlockSteps(int32_t level, int32_t stage) const;

    const std::vector<InventoryItemData>& Groups() const { return _itemData; }
    void SetGroups(std::vector<InventoryItemData> groups) { _itemData = std::move(groups); }

    void Reflect(engine::Fields& f) override { f("_itemData", _itemData); }

private:
    static int32_t Index(int32_t level, int32_t stage) { return level * 5 + stage; }

    std::vector<InventoryItemData> _itemData;
};

} // namespace game
