/*
 * Runs a trap as two states held in `_reloading`: UpdateBehaviour calls Spring while armed and
 * counts `_timer` down while shut, and Spring moves it to the shut state only when it found a mob.
 */
#include "game/world/TrapTower.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/mobs/StunEffect.h"

namespace game {

TW_REGISTER_COMPONENT(TrapTower)

namespace {
constexpr const char* TRAP_FLAG = "Trap";
}

void TrapTower::Reflect(engine::Fields& f)
{
    TowerBase::Reflect(f);
    f("_animator", _animator);
    f("_effectTime", _effectTime).Min(0);
}

void TrapTower::Start()
{
    LoadParamsUpgrades();
    _timer = _coolDown;
}

void TrapTower::UpdateBehaviour(float delta)
{
    if (!_reloading) {
        Spring();
        return;
    }
    _timer -= delta;
    if (_timer < 0.0f) {
        _reloading = false;
        if (_animator) _animator->SetBool(TRAP_FLAG, false);
    }
}

void TrapTower::Spring()
{
    MobHealthHandler* mob = GetClosestMob();
    // Without a mob the trap stays armed and no cool-down is spent.
    if (!mob) return;
    if (_animator) _animator->SetBool(TRAP_FLAG, true);
    mob->DoDamage(_damage, true);
    AnnounceStrike();
    if (auto* stun = mob->GetComponent<StunEffect>()) stun->AddStun(_effectTime);
    _reloading = true;
    _timer = _coolDown;
}

} // namespace game
