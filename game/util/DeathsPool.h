#pragma once

#include "game/util/ParticlePool.h"

namespace game {

// Pooled effect: nothing takes from it; its elements are not returned when switched off.
class DeathsPool final : public ParticlePool<DeathsPool, engine::Ref<engine::GameObject>, false> {
    TW_COMPONENT(DeathsPool)
};

} // namespace game
