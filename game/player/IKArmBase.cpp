/*
 * Gives the arm styles their shared motion: Swing picks a local target and a tilt, and
 * MovementSystem tasks carry both out over time, so without that system the arm stays put.
 */
#include "game/player/IKArmBase.h"

#include "game/util/MovementSystem.h"

namespace game {

TW_REGISTER_COMPONENT(IKArmBase)

using engine::Vec3;

namespace {
constexpr float MOVE_THRESHOLD = 0.04f;
constexpr float TILT_SPEED = 8.0f;
constexpr float ARM_FACING = 180.0f; // degrees about Y
} // namespace

void IKArmBase::Reflect(engine::Fields& f)
{
    f("_speed", _speed);
    f("_localPositionMoving", _localPositionMoving);
}

void IKArmBase::MoveArms(engine::Transform&, int32_t) {}

void IKArmBase::Swing(engine::Transform& arm, int32_t foot, float backFactor, float tilt) const
{
    // With a reach of 0.2 and a factor of -0.5, foot 1 gives z = -0.1 and another foot 0.2.
    const float z = foot == 1 ? _localPositionMoving.z * backFactor : _localPositionMoving.z;
    AnimateMove(arm, {arm.LocalPosition().x, _localPositionMoving.y, z});
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    // The previous turn is ended first, so that two tasks never drive one arm.
    movement->KillRotationTask(arm);
    movement->RotateToLocal(arm, {tilt, ARM_FACING, 0.0f}, TILT_SPEED, {});
}

void IKArmBase::AnimateMove(engine::Transform& arm, Vec3 position) const
{
    MovementSystem* movement = MovementSystem::instance.Get();
    if (!movement) return;
    movement->KillPositionTask(arm);
    movement->MoveToLocal(arm, position, MovementSystem::Towards, _speed, {}, MOVE_THRESHOLD);
}

} // namespace game
