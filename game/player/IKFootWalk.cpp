/*
 * Takes a landing from ChooseLanding and hands it to AnimateStep; without one it returns false and
 * moves nothing.
 */
#include "game/player/IKFootWalk.h"

namespace game {

TW_REGISTER_COMPONENT(IKFootWalk)

bool IKFootWalk::Step(engine::Transform& foot, const std::vector<engine::Vec3>& hits, engine::Vec3 direction)
{
    engine::Vec3 landing;
    if (!ChooseLanding(hits, direction, landing)) return false;
    AnimateStep(_stepSpeed, foot, landing);
    return true;
}

} // namespace game
