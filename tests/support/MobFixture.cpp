/*
 * Registers the DamageSink component that MobFixture.h declares, outside the header.
 */
#include "tests/support/MobFixture.h"

namespace testing_support {

TW_REGISTER_COMPONENT(DamageSink)

} // namespace testing_support
