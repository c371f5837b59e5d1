#pragma once

#include "engine/core/Vec3.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

// An arm style of the procedural body: how an arm moves with each step. The body calls
// MoveArms with the arm whose turn it is and a foot index; the base does nothing. The kinds
// swing the arm forward (foot index other than 1) or back (foot index 1) and tilt it.
class IKArmBase : public engine::Component {
    TW_COMPONENT(IKArmBase)

public:
    virtual void MoveArms(engine::Transform& arm, int32_t foot);

    void Reflect(engine::Fields& f) override;

protected:
    // Swings `arm` to (its own x, _localPositionMoving.y, z) in its parent's space, z being
    // _localPositionMoving.z, times `backFactor` for foot 1; then tilts it `tilt` degrees
    // about X (turned 180 about Y, the arms' rest facing).
    void Swing(engine::Transform& arm, int32_t foot, float backFactor, float tilt) const;
    // Kills the arm's move and starts a constant-speed one (_speed, metres per second).
    void AnimateMove(engine::Transform& arm, engine::Vec3 position) const;

    float _speed = 0.0f;
    engine::Vec3 _localPositionMoving;
};

} // namespace game
