#include "game/player/IKArmWalk.h"

namespace game {

TW_REGISTER_COMPONENT(IKArmWalk)

} // namespace game
