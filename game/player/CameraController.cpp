/*
 * Eases a rig and its camera toward goals recomputed at each physics step, and lends the rig to
 * MovementSystem for a show. Start records the camera's direction, the rig's angles and the first
 * target; FixedUpdate builds its goals from them and from the shared config, sending the target
 * through FramedGoal. An empty FollowingTarget is the switch between the two drivers: Show clears
 * it, the travel moves the rig, and the callback at the end puts it back.
 */
#include "game/player/CameraController.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "game/player/BoardFraming.h"
#include "game/player/CameraConfig.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(CameraController)

void CameraController::Reflect(engine::Fields& f)
{
    f("Cam", Cam);
    f("FollowingTarget", FollowingTarget);
    f("_board", _board);
}

void CameraController::Methods(engine::MethodTable& m) { m("ResetTarget", &CameraController::ResetTarget); }

void CameraController::Start()
{
    mainTransform = &GetTransform();
    camTransform = Cam ? &Cam->GetTransform() : nullptr;
    if (camTransform && CameraConfig::instance) {
        // The camera backs away from the rig along its own viewing direction.
        camTransform->SetLocalPosition(-camTransform->Forward() * CameraConfig::instance->Distance);
    }
    // Taken after the camera has been backed away, because FixedUpdate uses its direction for each
    // later distance. Without a config the authored local position gives that direction.
    startCamPosition = camTransform ? camTransform->LocalPosition() : engine::Vec3{};
    startEulerRotation = GetTransform().LocalEulerAngles();
    resetTarget = FollowingTarget;
}

void CameraController::FixedUpdate()
{
    const engine::Transform* target = FollowingTarget.Get();
    const CameraConfig* config = CameraConfig::instance.Get();
    engine::Transform* rig = mainTransform.Get();
    if (!target || !config || !rig) return;
    // With SpeedMoving 4 and a physics step of 0.02 s this is 0.08: the rig covers 8% of the
    // remaining gap per step and the tilt 4%. The clamp keeps a high speed from overshooting the
    // goal.
    const float step = engine::Time::FixedDeltaTime() * config->SpeedMoving;
    const float t = engine::Clamp01(step);
    rig->SetPosition(engine::Vec3::Lerp(rig->Position(), FramedGoal(target->Position()), t));
    if (engine::Transform* cam = camTransform.Get()) {
        const engine::Vec3 goal = startCamPosition.Normalized() * config->Distance + config->OffsetPosition;
        cam->SetLocalPosition(engine::Vec3::Lerp(cam->LocalPosition(), goal, t));
    }
    // The tilt eases at half the rate of the position.
    const engine::Quat tilt = engine::Quat::Euler(startEulerRotation + config->OffsetRotation);
    rig->SetLocalRotation(engine::Quat::Lerp(rig->LocalRotation(), tilt, engine::Clamp01(step * 0.5f)));
}

engine::Vec3 CameraController::FramedGoal(const engine::Vec3& target) const
{
    const engine::Camera* cam = Cam.Get();
    const engine::Transform* camera = camTransform.Get();
    engine::Vec3 min, max;
    if (!_board || !cam || !camera || !_board->GroundBounds(min, max)) return target;
    // The offset and rotation are the camera's present ones, still easing, so the frame fits what
    // is on screen now and not the final pose.
    const BoardFraming::View view{camera->Position() - GetTransform().Position(), camera->Rotation(),
                                  cam->FieldOfView, cam->Aspect()};
    return BoardFraming::Frame(view, target, min, max);
}

MovementSystem::Callback CameraController::SuspendFollowing(MovementSystem& movement, float delay)
{
    engine::Ref<engine::Transform> remembered = FollowingTarget;
    // With no target FixedUpdate returns early, so its easing does not pull against the travel.
    FollowingTarget = nullptr;
    auto follow = WhileAlive(*this, [remembered = std::move(remembered)](CameraController& camera) {
        camera.FollowingTarget = remembered;
    });
    // Two callbacks are nested: arrival starts the delay, and the delay's end restores the target.
    return WhileAlive(movement,
                      [follow = std::move(follow), delay](MovementSystem& system) { system.Delay(delay, follow); });
}

void CameraController::Show(engine::Transform& target, float delay)
{
    MovementSystem* movement = MovementSystem::instance.Get();
    // Checked before following is suspended; otherwise the rig would lose its target with nothing
    // to bring it back.
    if (!movement) return;
    MovementSystem::Callback arrived = SuspendFollowing(*movement, delay);
    movement->MoveToWorld(GetTransform(), target, MovementSystem::Towards, SHOW_SPEED, std::move(arrived), 0.0f);
}

void CameraController::Show(engine::Vec3 point, float delay)
{
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    MovementSystem::Callback arrived = SuspendFollowing(*movement, delay);
    movement->MoveToWorld(GetTransform(), point, MovementSystem::Towards, SHOW_SPEED, std::move(arrived), 0.0f);
}

} // namespace game
