/*
 * Walks the path until a target is in range, then strikes it and gives up the mob's whole health
 * in the same update. The explosion hangs on Die, not on the strike, so it shows whatever led to
 * the death.
 */
#include "game/mobs/KamikazeMob.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobAttack.h"
#include "game/util/ExplosionPool.h"
#include "game/placeable/HealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(KamikazeMob)

void KamikazeMob::Reflect(engine::Fields& f)
{
    MobBase::Reflect(f);
    f("_bomb", _bomb);
}

void KamikazeMob::UpdateBehaviour(float)
{
    if (!_targetAnnoyance) MoveOnPath();
    HealthHandler* target = GetAnnoyance();
    if (target) {
        if (Speed() > MIN_ATTACK_SPEED) target->DoDamage(_damage, true);
        _targetAnnoyance = &target->GetTransform();
        OnAnyAttack.Invoke(*this);
        DecreaseHealth(Health());
    }
    if (_animator) _animator->SetBool("Moving", Speed() > MIN_ATTACK_SPEED && !target);
}

void KamikazeMob::Die()
{
    // Comes before the base class's part, while the mob's position and bomb can still be read,
    // whatever that part does with the object.
    SpawnExplosion();
    MobBase::Die();
}

void KamikazeMob::SpawnExplosion()
{
    if (_bomb) _bomb->SetActive(false);
    if (!ExplosionPool::instance) return;
    if (PoolParticle* effect = ExplosionPool::instance->Pop()) effect->GetTransform().SetPosition(GetTransform().Position());
}

} // namespace game
