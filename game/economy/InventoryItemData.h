#pragma once

#include "engine/reflect/Fields.h"
#include "game/economy/InventoryItem.h"

#include <cstdint>
#include <vector>

namespace game {

// A group of catalogue items that unlock together at an authored level and stage, both
// counted from 1. The first item is the group's representative.
class InventoryItemData {
public:
    InventoryItemData() = default;
    InventoryItemData(std::vector<InventoryItem> items, int32_t level, int32_t stage)
        : _items(std::move(items)), _level(level), _stage(stage)
    {
    }

    const std::vector<InventoryItem>& GetItems() const { return _items; }
    // The absolute stage index (level x 5 + stage, zero-based) at which the group unlocks:
    // level 1 stage 1 gives 0.
    int32_t GetLevelNumber() const { return _level * 5 + _stage - 6; }

    void Reflect(engine::Fields& f)
    {
        f("_items", _items);
        f("_level", _level);
        f("_stage", _stage);
    }

private:
    std::vector<InventoryItem> _items;
    int32_t _level = 1;
    int32_t _stage = 1;
};

} // namespace game
