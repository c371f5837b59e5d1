/*
 * Finds a layout by checking the level index here and leaving the stage index to Level::GetStage.
 */
#include "game/services/LevelData.h"

namespace game {

TW_REGISTER_ASSET(LevelData)

engine::GameObject* LevelData::GetStage(int32_t level, int32_t stage) const
{
    if (level < 0 || level >= CountLevels()) return nullptr;
    return _levels[static_cast<size_t>(level)].GetStage(stage);
}

} // namespace game
