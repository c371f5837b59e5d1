#include "game/util/TextPool.h"

namespace game {

TW_REGISTER_COMPONENT(TextPool)

} // namespace game
