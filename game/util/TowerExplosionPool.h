#pragma once

#include "game/util/ParticlePool.h"

namespace game {

// Pooled effect: the burst when a tower is placed.
class TowerExplosionPool final : public ParticlePool<TowerExplosionPool, engine::Ref<PoolParticle>, true> {
    TW_COMPONENT(TowerExplosionPool)
};

} // namespace game
