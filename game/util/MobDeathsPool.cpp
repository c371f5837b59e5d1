/*
 * Registers the component; its pooling behaviour comes from the ParticlePool base.
 */
#include "game/util/MobDeathsPool.h"

namespace game {

TW_REGISTER_COMPONENT(MobDeathsPool)

} // namespace game
