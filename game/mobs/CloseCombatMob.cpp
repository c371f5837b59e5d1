/*
 * Moves the mob along its path on every update, but looks for a target and strikes only when the
 * cool-down has run out.
 */
#include "game/mobs/CloseCombatMob.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobAttack.h"
#include "game/placeable/HealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(CloseCombatMob)

void CloseCombatMob::Reflect(engine::Fields& f)
{
    MobBase::Reflect(f);
    f("_coolDown", _coolDown).Min(0);
}

void CloseCombatMob::UpdateBehaviour(float delta)
{
    MoveOnPath();
    _currentCoolDown -= delta;
    if (_currentCoolDown > 0.0f) return;
    HealthHandler* target = GetAnnoyance();
    if (target) {
        if (Speed() > MIN_ATTACK_SPEED) target->DoDamage(_damage, true);
        OnAnyAttack.Invoke(*this);
        if (_animator) _animator->SetTrigger("Throw");
        ShowPunch(target->GetTransform().Position() + engine::Vec3{0.0f, 0.7f, 0.0f});
    } else {
        _targetAnnoyance = nullptr;
    }
    if (_animator) _animator->SetBool("Moving", Speed() > MIN_ATTACK_SPEED && !target);
    // Restarts even when nothing was in range, so with a cool-down of 1 the search and the
    // "Moving" flag are refreshed about once a second.
    _currentCoolDown = _coolDown;
}

} // namespace game
