#pragma once

#include "game/util/ParticlePool.h"

namespace game {

// Pooled effect: explosions of kamikaze mobs and of destroyed placed objects.
class ExplosionPool final : public ParticlePool<ExplosionPool, engine::Ref<PoolParticle>, true> {
    TW_COMPONENT(ExplosionPool)
};

} // namespace game
