/*
 * Applies slowness to the mobs that the base class finds in range, then announces one strike for
 * the whole group.
 */
#include "game/world/SwampTower.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/mobs/SlownessEffect.h"

namespace game {

TW_REGISTER_COMPONENT(SwampTower)

void SwampTower::Reflect(engine::Fields& f)
{
    CycleTower::Reflect(f);
    f("_multiplier", _multiplier).Min(0);
    f("_effectTime", _effectTime).Min(0);
}

void SwampTower::Attack()
{
    bool struck = false;
    for (MobHealthHandler* mob : GetMobsAround()) {
        if (!mob) continue;
        if (auto* slowness = mob->GetComponent<SlownessEffect>()) slowness->AddSlowness(_multiplier, _effectTime);
        // Counts a mob that has no SlownessEffect too, so its presence alone is enough for the
        // announcement.
        struck = true;
    }
    if (struck) AnnounceStrike();
}

} // namespace game
