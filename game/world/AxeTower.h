#pragma once

#include "game/world/TurningTower.h"

namespace game {

// Turns toward the closest mob, then swings: every mob in its hit box (also mobs outside the
// attack range, and whether or not the mob it turned to is still there) is stunned and hit.
class AxeTower final : public TurningTower {
    TW_COMPONENT(AxeTower)

public:
    void Reflect(engine::Fields& f) override;
    float TurnSpeed() const override { return 20.0f; }

protected:
    void Strike(MobHealthHandler* mob, engine::Vec3 away) override;

private:
    // An oriented box: its position and rotation, and its local scale as the full size.
    engine::Ref<engine::Transform> _additionalTrigger;
    float _effectTime = 0.0f; // seconds of stun
};

} // namespace game
