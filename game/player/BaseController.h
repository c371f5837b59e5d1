#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

// Turns a direction into rigid-body velocity and a turn of the body, one physics step at a
// time. The direction is not normalised: half deflection gives half speed. A zero direction
// stops the body and keeps its facing.
class BaseController : public engine::Component {
    TW_COMPONENT(BaseController)

public:
    engine::CallbackList<float> OnMoving;

    void UpdateBody(const engine::Vec3& direction, float delta);
    void ResetSpeed();
    // Both last until the end of the current frame.
    void SetSpeedMoving(float speed) { speedMoving = speed; }
    void SetSpeedRotating(float speed) { speedRotation = speed; }
    float GetNormalizedSpeed() const { return startSpeedMoving != 0.0f ? speedMoving / startSpeedMoving : 0.0f; }
    void Initialize();

    const engine::Vec3& Velocity() const { return velocity; }
    float SpeedMoving() const { return speedMoving; }
    float SpeedRotation() const { return speedRotation; }

    void Reflect(engine::Fields& f) override;

protected:
    float startSpeedMoving = 0.0f;
    float startSpeedRotation = 0.0f;
    engine::Ref<engine::Rigidbody> physics;
    engine::Ref<engine::Transform> mainTransform;
    engine::Vec3 velocity;
    float speedMultiplier = 1.0f;
    float speedMoving = 0.0f;
    float speedRotation = 0.0f;
};

} // namespace game
