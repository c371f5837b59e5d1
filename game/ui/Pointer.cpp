#include "game/ui/Pointer.h"

namespace game {

TW_REGISTER_COMPONENT(Pointer)

} // namespace game
