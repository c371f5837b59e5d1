/*
 * Registers the pool as a component; its behaviour comes from the ParticlePool base.
 */
#include "game/util/TowerExplosionPool.h"

namespace game {

TW_REGISTER_COMPONENT(TowerExplosionPool)

} // namespace game
