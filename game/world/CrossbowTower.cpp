#include "game/world/CrossbowTower.h"

#include "engine/core/Quat.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobHealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(CrossbowTower)

void CrossbowTower::Reflect(engine::Fields& f)
{
    TurningTower::Reflect(f);
    f("_arrowPrefab", _arrowPrefab);
    f("_firstPoint", _firstPoint);
}

void CrossbowTower::Strike(MobHealthHandler* mob, engine::Vec3 away)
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
    AnnounceStrike();
}

} // namespace game
