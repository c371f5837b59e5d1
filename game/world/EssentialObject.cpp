#include "game/world/EssentialObject.h"

namespace game {

TW_REGISTER_COMPONENT(EssentialObject)

} // namespace game
