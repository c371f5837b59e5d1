#include "game/player/PlayerInventory.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerInventory)

} // namespace game
