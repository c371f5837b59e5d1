#include "game/player/IKArmRun.h"

namespace game {

TW_REGISTER_COMPONENT(IKArmRun)

} // namespace game
