/*
 * Registers StandingMob in one source file rather than in the shared header.
 */
#include "tests/game/world/TowerFixture.h"

namespace testing_support {

TW_REGISTER_COMPONENT(StandingMob)

} // namespace testing_support
