#include "game/map/BorderPoint.h"

namespace game {

TW_REGISTER_COMPONENT(BorderPoint)

} // namespace game
