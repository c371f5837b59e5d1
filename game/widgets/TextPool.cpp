#include "game/widgets/TextPool.h"

namespace game {

TW_REGISTER_COMPONENT(TextPool)

} // namespace game
