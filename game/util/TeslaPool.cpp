#include "game/util/TeslaPool.h"

namespace game {

TW_REGISTER_COMPONENT(TeslaPool)

} // namespace game
