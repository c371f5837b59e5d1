/*
 * Disabling pushes the effect back; before SetPool, as while Create fills the pool, it does
 * nothing.
 */
#include "game/util/PoolParticle.h"

namespace game {

TW_REGISTER_COMPONENT(PoolParticle)

void PoolParticle::OnDisable()
{
    if (pool) pool->Push(this);
}

} // namespace game
