/*
 * Lands a foot with the base's own helpers, then may kick the foot that stepped before. AnimateUp
 * runs a tilt and a lift side by side on that foot's first child. _lastFoot links one step to the
 * next, so a step that finds no landing leaves it as it was.
 */
#include "game/player/IKFootRun.h"

#include "game/player/InputSystem.h"
#include "game/util/MovementSystem.h"

namespace game {

TW_REGISTER_COMPONENT(IKFootRun)

using engine::Vec3;

namespace {
constexpr float KICK_SPEED_FACTOR = 0.3f;   // of the step speed
constexpr float KICK_LIFT = 0.7f;           // of the step height
constexpr Vec3 KICK_TILT{80.0f, 0.0f, 0.0f}; // degrees
constexpr float TILT_SPEED = 18.0f;
constexpr float UNTILT_SPEED = 25.0f;
constexpr float LIFT_THRESHOLD = 0.08f;
constexpr float DROP_THRESHOLD = 0.1f;
constexpr float DROP_SPEED_FACTOR = 3.0f;
} // namespace

void IKFootRun::Initialize(engine::Transform& main)
{
    IKFootBase::Initialize(main);
    _lastFoot = nullptr;
}

bool IKFootRun::Step(engine::Transform& foot, const std::vector<Vec3>& hits, Vec3 direction)
{
    Vec3 landing;
    if (!ChooseLanding(hits, direction, landing)) return false;
    AnimateStep(_stepSpeed, foot, landing);
    const InputSystem* input = InputSystem::instance.Get();
    if (_lastFoot && input && input->DirectionMagnitude() > KICK_DEFLECTION) {
        // With a step speed of 10 the part rises at 3 and drops at 9, three times as fast.
        if (engine::Transform* part = _lastFoot->GetChild(0)) AnimateUp(_stepSpeed * KICK_SPEED_FACTOR, *part);
    }
    // Set after the kick, or the foot now stepping would kick itself.
    _lastFoot = &foot;
    return true;
}

void IKFootRun::AnimateUp(float speed, engine::Transform& part) const
{
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    movement->KillPositionTask(part);
    movement->KillRotationTask(part);
    engine::Ref<engine::Transform> partRef(&part);
    // The tilt ends at a local rotation of zero, whatever it was before; only the lift returns to
    // a measured start.
    movement->RotateToLocal(part, KICK_TILT, TILT_SPEED, [partRef]() {
        if (partRef && MovementSystem::instance)
            MovementSystem::instance->RotateToLocal(*partRef, Vec3::Zero(), UNTILT_SPEED, {});
    });
    const Vec3 rest = part.LocalPosition();
    movement->MoveToLocal(
        part, rest + Vec3{0.0f, KICK_LIFT * _stepHeight, 0.0f}, MovementSystem::Lerp, speed,
        [partRef, rest, speed]() {
            if (partRef && MovementSystem::instance)
                MovementSystem::instance->MoveToLocal(*partRef, rest, MovementSystem::Lerp, speed * DROP_SPEED_FACTOR, {},
                                                      DROP_THRESHOLD);
        },
        LIFT_THRESHOLD);
}

} // namespace game
