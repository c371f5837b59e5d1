/*
 * Registers the MapGroundObject component, whose behaviour is inline in its header.
 */
#include "game/map/MapGroundObject.h"

namespace game {

TW_REGISTER_COMPONENT(MapGroundObject)

} // namespace game
