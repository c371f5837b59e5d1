#pragma once

#include "game/mobs/MobBase.h"

namespace game {

// Walks on and hits whatever is in range, once per cool-down, without stopping.
class CloseCombatMob final : public MobBase {
    TW_COMPONENT(CloseCombatMob)

public:
    void Reflect(engine::Fields& f) override;

protected:
    void UpdateBehaviour(float delta) override;

private:
    float _coolDown = 1.0f;
    float _currentCoolDown = 0.0f;
};

} // namespace game
