/*
 * Moves a pooled spark to the point; without a pool or spark nothing happens.
 */
#include "game/mobs/MobAttack.h"

#include "game/util/PunchPool.h"

namespace game {

void ShowPunch(const engine::Vec3& position)
{
    if (!PunchPool::instance) return;
    if (PoolParticle* effect = PunchPool::instance->Pop()) effect->GetTransform().SetPosition(position);
}

} // namespace game
