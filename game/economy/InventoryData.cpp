/*
 * Answers what is unlocked, and what comes next, by walking the groups and comparing each unlock
 * index with the absolute stage index. Nothing is cached, so each query reads the groups as they
 * stand. The ascending order matters: GetItem and GetLevelNumber let later groups overwrite
 * earlier ones, and HasItems looks at the last group alone.
 */
#include "game/economy/InventoryData.h"

#include <algorithm>

namespace game {

TW_REGISTER_ASSET(InventoryData)

std::vector<InventoryItem> InventoryData::GetItems(int32_t level, int32_t stage) const
{
    const int32_t cur = Index(level, stage);
    std::vector<InventoryItem> items;
    for (const InventoryItemData& group : _itemData) {
        if (group.GetLevelNumber() > cur) continue;
        items.insert(items.end(), group.GetItems().begin(), group.GetItems().end());
    }
    return items;
}

bool InventoryData::HasItems(int32_t level, int32_t stage) const
{
    return !_itemData.empty() && Index(level, stage) < _itemData.back().GetLevelNumber();
}

// The result points into this asset's own groups, so replacing them with SetGroups leaves it
// dangling.
const InventoryItem* InventoryData::GetItem(int32_t level, int32_t stage) const
{
    const int32_t cur = Index(level, stage);
    const InventoryItem* item = nullptr;
    for (const InventoryItemData& group : _itemData) {
        if (group.GetLevelNumber() <= cur && !group.GetItems().empty()) item = &group.GetItems().front();
    }
    return item;
}

std::shared_ptr<engine::Sprite> InventoryData::GetItemSprite(int32_t level, int32_t stage) const
{
    const InventoryItem* now = GetItem(level, stage);
    // Groups are told apart by their first item itself, not by the template it places.
    for (int32_t ahead = 0; ahead <= 5; ++ahead) {
        const InventoryItem* later = GetItem(level, stage + ahead);
        if (later != now) return later ? later->ItemSprite() : nullptr;
    }
    return nullptr;
}

int32_t InventoryData::GetLevelNumber(int32_t level, int32_t stage) const
{
    const int32_t cur = Index(level, stage);
    int32_t next = 0;
    for (const InventoryItemData& group : _itemData) {
        // With groups at 0, 3 and 7, index 3 steps through 0 and 3 to 7, while index 2 stops at 3.
        if (cur >= next) next = group.GetLevelNumber();
    }
    return next;
}

int32_t InventoryData::GetMaxStage(int32_t level, int32_t stage) const
{
    const int32_t base = GetLevelNumber(level, stage - 1);
    for (int32_t j = stage - 1; j <= stage + 4; ++j) {
        const int32_t next = GetLevelNumber(level, j);
        // With groups at 0, 3 and 7, level 0 stage 1 has base 3; the value first changes at stage
        // 3, to 7, giving 4.
        if (next != base) return next == 0 ? 0 : next - base;
    }
    return 0;
}

UnlockSteps InventoryData::GetUnlockSteps(int32_t level, int32_t stage) const
{
    const int32_t cur = Index(level, stage);
    int32_t last = 0;
    for (const InventoryItemData& group : _itemData) {
        if (group.GetLevelNumber() <= cur) last = std::max(last, group.GetLevelNumber());
    }
    const int32_t next = GetLevelNumber(level, stage);
    // With groups at 0, 3 and 7, index 4 gives 1 of 4; index 8 gives Done 1 and Between 0.
    return {cur - last, next > cur ? next - last : 0};
}

} // namespace game
