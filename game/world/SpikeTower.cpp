/*
 * Sets the animation trigger, then passes the mobs in range to HitEach; without an animator it
 * still hits.
 */
#include "game/world/SpikeTower.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(SpikeTower)

void SpikeTower::Reflect(engine::Fields& f)
{
    CycleTower::Reflect(f);
    f("_animator", _animator);
}

void SpikeTower::Attack()
{
    if (_animator) _animator->SetTrigger("Fire");
    HitEach(GetMobsAround());
}

} // namespace game
