#include "game/world/CrossbowTower.h"

#include "engine/core/Quat.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobHealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(CrossbowTower)

namespace {
constexpr float TURN_SPEED = 16.0f;
}

void CrossbowTower::Reflect(engine::Fields& f)
{
    TurningTower::Reflect(f);
    f("_arrowPrefab", _arrowPrefab);
    f("_firstPoint", _firstPoint);
}

void CrossbowTower::Attack()
{
    MobHealthHandler* mob = GetClosestMob();
    if (!mob) return;
    const engine::Vec3 away = AwayFrom(mob->GetTransform().Position());
    engine::Ref<CrossbowTower> self(this);
    engine::Ref<MobHealthHandler> target(mob);
    Turn(away, TURN_SPEED, [self, target, away]() {
        if (self) self->Shoot(target.Get(), away);
    });
}

void CrossbowTower::Shoot(MobHealthHandler* mob, engine::Vec3 away)
{
    if (!mob) return; // destroyed during the turn
    if (_animator) _animator->SetTrigger("Fire");
    if (_arrowPrefab) {
        engine::Vec3 at = mob->GetTransform().Position();
        if (_firstPoint) at.y = _firstPoint->Position().y;
        // The arrow points from the mob back toward the tower, the way it came.
        engine::Instantiate(*_arrowPrefab, at, engine::Quat::LookRotation({away.x, 0.0f, away.z}));
    }
    mob->DoDamage(_damage, true);
}

} // namespace game
