#include "game/util/DeathsPool.h"

namespace game {

TW_REGISTER_COMPONENT(DeathsPool)

} // namespace game
