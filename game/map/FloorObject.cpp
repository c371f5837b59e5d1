#include "game/map/FloorObject.h"

namespace game {

TW_REGISTER_COMPONENT(FloorObject)

} // namespace game
