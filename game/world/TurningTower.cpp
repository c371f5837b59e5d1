/*
 * Splits an attack in two: Attack picks the mob and hands the turn to the shared MovementSystem,
 * which calls Strike through a callback at the end. Without a head or a MovementSystem, Strike
 * runs inside Attack.
 */
#include "game/world/TurningTower.h"

#include "engine/core/Quat.h"
#include "engine/reflect/Fields.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/util/WhileAlive.h"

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

void TurningTower::Attack()
{
    MobHealthHandler* mob = GetClosestMob();
    if (!mob) return;
    // Measured once, here: Strike is given this direction even if the mob moves during the turn.
    const engine::Vec3 away = (GetTransform().Position() - mob->GetTransform().Position()).Normalized();
    if (!_rotationBody || !MovementSystem::instance) { // no head to turn: strike at once
        Strike(mob, away);
        return;
    }
    // Horizontally from the tower toward the mob; Euler angles come back in [0, 360).
    const engine::Vec3 angles = engine::Quat::LookRotation({-away.x, 0.0f, -away.z}, engine::Vec3::Up()).EulerAngles();
    // A Ref rather than the raw pointer, since the mob may be destroyed before the turn ends.
    engine::Ref<MobHealthHandler> target(mob);
    MovementSystem::instance->RotateToLocal(
        *_rotationBody, angles, TurnSpeed(),
        WhileAlive(*this, [target, away](TurningTower& tower) { tower.Strike(target.Get(), away); }));
}

} // namespace game
