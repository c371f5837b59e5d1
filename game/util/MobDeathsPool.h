#pragma once

#include "game/util/ParticlePool.h"

namespace game {

// Pooled effect: the puff of a dying mob and of a broken pot.
class MobDeathsPool final : public ParticlePool<MobDeathsPool, engine::Ref<engine::GameObject>, true> {
    TW_COMPONENT(MobDeathsPool)
};

} // namespace game
