/*
 * Walks a body round a looping list of waypoints by scripting the joystick. Update sets the stick
 * and picks a gait from the push InputSystem reports, FixedUpdate moves and turns the transform
 * from InputSystem's direction, and LateUpdate brings the camera along. Position and gait thus
 * depend on the input system's reading, not on the waypoint directly.
 */
#include "game/drivers/WalkDemoDriver.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Quat.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/player/IKArmRun.h"
#include "game/player/IKArmWalk.h"
#include "game/player/IKFootRun.h"
#include "game/player/IKFootWalk.h"
#include "game/player/InputSystem.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(WalkDemoDriver)

using engine::Vec3;

void WalkDemoDriver::Reflect(engine::Fields& f)
{
    f("_body", _body);
    f("_animator", _animator);
    f("_camera", _camera);
    f("_speed", _speed);
    f("_turnRate", _turnRate);
    f("_route", _route);
}

void WalkDemoDriver::Start()
{
    if (InputSystem* input = InputSystem::instance.Get()) {
        input->OnPointerDown.Add(WhileAlive(*this, [](WalkDemoDriver& d) {
            if (d._body) d._body->StartMoving(true);
        }));
        input->OnPointerUp.Add(WhileAlive(*this, [](WalkDemoDriver& d) {
            if (d._body) d._body->StopMoving();
        }));
    }
    // A gait is chosen and initialised before the first step.
    if (_body) {
        _body->SetMovingType<IKFootWalk>();
        _body->SetArmType<IKArmWalk>();
    }
    // Entering IDLE sets no foot or arm type, which is why the walking ones are set just above.
    Enter(Gait::IDLE);
    if (_camera) _cameraOffset = _camera->Position() - GetTransform().Position();
}

// Clears the scripted value, so the last push does not stay set once the driver is gone.
void WalkDemoDriver::OnDestroy() { engine::Input::SetScriptedJoystick(std::nullopt); }

void WalkDemoDriver::Update()
{
    Steer();
    ChooseGait();
}

void WalkDemoDriver::Steer()
{
    // With no route the joystick is left untouched, and the modulo below never divides by zero.
    if (_route.empty()) return;
    // Stays zero during a pause and on the frame of arrival, so the stick is let go then.
    engine::Vec2 stick;
    if (_pausing) {
        _pauseLeft -= engine::Time::DeltaTime();
        if (_pauseLeft <= 0.0f) {
            _pausing = false;
            _current = (_current + 1) % _route.size();
        }
    } else {
        const Waypoint& next = _route[_current];
        const Vec3 position = GetTransform().Position();
        // Height is ignored, so a waypoint above or below the ground can still be reached.
        const Vec3 to{next.Point.x - position.x, 0.0f, next.Point.z - position.z};
        if (to.Magnitude() <= ARRIVE_DISTANCE) {
            _pausing = true;
            _pauseLeft = next.Pause;
        } else {
            // Push becomes the stick's length whatever the distance: an offset of (3, 4) with a
            // push of 0.5 gives (0.3, 0.4).
            const Vec3 way = to.Normalized() * next.Push;
            stick = {way.x, way.z};
        }
    }
    engine::Input::SetScriptedJoystick(stick);
}

// The thresholds are compared with a squared length, so a push of 0.5 counts as 0.25. Running
// starts above RUN_THRESHOLD but drops to walking only below WALK_THRESHOLD. From IDLE a full push
// passes through WALK first, as one call makes at most one change.
void WalkDemoDriver::ChooseGait()
{
    const InputSystem* input = InputSystem::instance.Get();
    const float s = input ? input->DirectionSqrMagnitude() : 0.0f;
    switch (_gait) {
    case Gait::IDLE:
        if (s > MOVE_THRESHOLD) Enter(Gait::WALK);
        break;
    case Gait::WALK:
        if (s > RUN_THRESHOLD) Enter(Gait::RUN);
        else if (s < MOVE_THRESHOLD) Enter(Gait::IDLE);
        break;
    case Gait::RUN:
        if (s < MOVE_THRESHOLD) Enter(Gait::IDLE);
        else if (s < WALK_THRESHOLD) Enter(Gait::WALK);
        break;
    }
}

void WalkDemoDriver::Enter(Gait gait)
{
    _gait = gait;
    if (_body && gait == Gait::WALK) {
        _body->SetMovingType<IKFootWalk>();
        _body->SetArmType<IKArmWalk>();
    } else if (_body && gait == Gait::RUN) {
        _body->SetMovingType<IKFootRun>();
        _body->SetArmType<IKArmRun>();
    }
    if (!_animator) return;
    static constexpr const char* TRIGGERS[] = {"IdleState", "WalkState", "RunState"};
    // Clearing all three keeps a trigger still pending from an earlier change from firing along
    // with the new one. The array is indexed by the gait's value, so its order must match the
    // enum.
    for (const char* trigger : TRIGGERS) _animator->ResetTrigger(trigger);
    _animator->SetTrigger(TRIGGERS[static_cast<int>(gait)]);
}

void WalkDemoDriver::FixedUpdate()
{
    const InputSystem* input = InputSystem::instance.Get();
    if (!input || !InputSystem::GetPointerDrag()) return;
    const Vec3 direction = input->GetDirection(Vec3::Right(), Vec3::Forward());
    engine::Transform& t = GetTransform();
    const float dt = engine::Time::DeltaTime();
    t.SetPosition(t.Position() + direction * (_speed * dt));
    // A zero direction gives no heading to look along, so the old rotation stays. The blend is a
    // fraction per step: a turn rate of 10 at 0.02 seconds covers 0.2 of the way.
    if (direction.SqrMagnitude() > 0.0f)
        t.SetRotation(engine::Quat::Lerp(t.Rotation(), engine::Quat::LookRotation(direction), _turnRate * dt));
}

} // namespace game

namespace game {

// Runs after Update, and reapplies the offset measured in Start without turning the camera.
void WalkDemoDriver::LateUpdate()
{
    if (_camera) _camera->SetPosition(GetTransform().Position() + _cameraOffset);
}

} // namespace game
