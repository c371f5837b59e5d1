#include "game/widgets/Pointer.h"

namespace game {

TW_REGISTER_COMPONENT(Pointer)

} // namespace game
