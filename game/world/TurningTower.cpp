#include "game/world/TurningTower.h"

#include "engine/core/Quat.h"
#include "engine/reflect/Fields.h"

namespace game {

void TurningTower::Reflect(engine::Fields& f)
{
    CycleTower::Reflect(f);
    f("_rotationBody", _rotationBody);
    f("_animator", _animator);
}

void TurningTower::OnDestroy()
{
    if (_rotationBody && MovementSystem::instance) MovementSystem::instance->KillRotationTask(*_rotationBody);
}

engine::Vec3 TurningTower::AwayFrom(const engine::Vec3& mobPosition) const
{
    return (GetTransform().Position() - mobPosition).Normalized();
}

void TurningTower::Turn(const engine::Vec3& away, float speed, MovementSystem::Callback strike)
{
    if (!_rotationBody || !MovementSystem::instance) {
        strike();
        return;
    }
    // Euler angles come back in [0, 360) on every axis.
    const engine::Vec3 angles = engine::Quat::LookRotation({-away.x, 0.0f, -away.z}, engine::Vec3::Up()).EulerAngles();
    MovementSystem::instance->RotateToLocal(*_rotationBody, angles, speed, std::move(strike));
}

} // namespace game
