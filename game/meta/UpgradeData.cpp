#include "game/meta/UpgradeData.h"

namespace game {

TW_REGISTER_ASSET(UpgradeData)

} // namespace game
