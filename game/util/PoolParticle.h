#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "game/util/Pool.h"

namespace game {

// On every pooled effect: when its object is switched off (its particle effect ends so),
// it goes back to its pool.
class PoolParticle final : public engine::Component {
    TW_COMPONENT(PoolParticle)

public:
    void SetPool(Pool<PoolParticle>* owner) { pool = owner; }
    Pool<PoolParticle>* GetPool() const { return pool.Get(); }
    void OnDisable() override;

private:
    engine::Ref<Pool<PoolParticle>> pool;
};

} // namespace game
