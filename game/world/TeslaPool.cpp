#include "game/world/TeslaPool.h"

namespace game {

TW_REGISTER_COMPONENT(TeslaPool)

} // namespace game
