/*
 * Looks up a stage layout by zero-based index, giving null outside the list.
 */
#include "game/services/Level.h"

namespace game {

engine::GameObject* Level::GetStage(int32_t stage) const
{
    if (stage < 0 || static_cast<size_t>(stage) >= _stagesPrefabs.size()) return nullptr;
    return _stagesPrefabs[static_cast<size_t>(stage)].Get();
}

} // namespace game
