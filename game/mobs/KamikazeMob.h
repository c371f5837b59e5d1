#pragma once

#include "engine/scene/GameObject.h"
#include "game/mobs/MobBase.h"

namespace game {

// Walks until something is in range, hits it once and blows itself up. Killed by other means
// it explodes all the same (without the hit).
class KamikazeMob final : public MobBase {
    TW_COMPONENT(KamikazeMob)

public:
    void Die() override;
    void SpawnExplosion();
    void Reflect(engine::Fields& f) override;

protected:
    void UpdateBehaviour(float delta) override;

private:
    engine::Ref<engine::GameObject> _bomb;
};

} // namespace game
