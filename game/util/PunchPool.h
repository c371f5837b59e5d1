#pragma once

#include "game/util/ParticlePool.h"

namespace game {

// Pooled effect: the spark of a hit.
class PunchPool final : public ParticlePool<PunchPool, engine::Ref<engine::GameObject>, true> {
    TW_COMPONENT(PunchPool)
};

} // namespace game
