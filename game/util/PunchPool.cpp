#include "game/util/PunchPool.h"

namespace game {

TW_REGISTER_COMPONENT(PunchPool)

} // namespace game
