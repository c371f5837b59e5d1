#include "game/player/BaseController.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/reflect/Fields.h"
#include "game/services/GameConfig.h"
#include "engine/scene/GameObject.h"

namespace game {

TW_REGISTER_COMPONENT(BaseController)

void BaseController::Reflect(engine::Fields& f)
{
    f("startSpeedMoving", startSpeedMoving);
    f("startSpeedRotation", startSpeedRotation);
}

void BaseController::Initialize()
{
    mainTransform = &GetTransform();
    physics = GetComponent<engine::Rigidbody>();
    velocity = {};
    speedMultiplier = 1.0f;
    speedMoving = startSpeedMoving;
    speedRotation = startSpeedRotation;
}

void BaseController::UpdateBody(const engine::Vec3& direction, float delta)
{
    if (GameConfig::Pause()) return;
    velocity = direction * (speedMoving * speedMultiplier);
    // The body's own vertical velocity goes on, so gravity and falls carry on.
    if (physics) velocity.y = physics->Velocity().y;
    if (physics) physics->SetVelocity(velocity);
    // A zero direction (the thumb back at the stick's centre, still held) has no way to face:
    // the body keeps its facing rather than turning toward the look rotation's default.
    if (mainTransform && direction.Normalized() != engine::Vec3::Zero()) {
        const engine::Quat look = engine::Quat::LookRotation(direction, engine::Vec3::Up());
        mainTransform->SetRotation(engine::Quat::Lerp(mainTransform->Rotation(), look, engine::Clamp01(speedRotation * delta)));
    }
    OnMoving.Invoke(velocity.Magnitude());
}

void BaseController::ResetSpeed()
{
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    if (physics) {
        physics->SetAngularVelocity({});
        physics->SetVelocity(velocity);
    }
}

} // namespace game
