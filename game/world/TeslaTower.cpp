/*
 * Damages the mobs in range and draws a pooled line to each while the pool can supply one.
 */
#include "game/world/TeslaTower.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/world/TeslaPool.h"

namespace game {

TW_REGISTER_COMPONENT(TeslaTower)

void TeslaTower::Reflect(engine::Fields& f)
{
    CycleTower::Reflect(f);
    f("_teslaLinePrefab", _teslaLinePrefab);
    f("_firstPoint", _firstPoint);
}

void TeslaTower::Attack()
{
    bool struck = false;
    for (MobHealthHandler* mob : GetMobsAround()) {
        // A mob already due for destruction takes no further hit and does not count towards the
        // strike.
        if (!mob || mob->GetGameObject().IsDestroyRequested()) continue;
        mob->DoDamage(_damage, true);
        struck = true;
        TeslaLine* line = TeslaPool::instance ? TeslaPool::instance->Pop() : nullptr;
        if (!line) continue;
        const engine::Vec3 start = (_firstPoint ? *_firstPoint : GetTransform()).Position();
        // The end point is the mob's position now; the line does not follow it. False sends the
        // line back to the pool.
        line->Initialize(start, mob->GetTransform().Position(), false);
    }
    if (struck) AnnounceStrike();
}

} // namespace game
