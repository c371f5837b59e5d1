/*
 * Registers the component; its pooling behaviour comes from the ParticlePool base.
 */
#include "game/util/ExplosionPool.h"

namespace game {

TW_REGISTER_COMPONENT(ExplosionPool)

} // namespace game
