/*
 * Registers LevelPoint and exposes its point type and colour to reflection.
 */
#include "game/map/LevelPoint.h"

namespace game {

TW_REGISTER_COMPONENT(LevelPoint)

void LevelPoint::Reflect(engine::Fields& f)
{
    f("_pointType", _pointType);
    f("_gizmosColor", _gizmosColor);
}

} // namespace game
