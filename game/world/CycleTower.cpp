/*
 * Keeps the attack timer and deals damage to groups of mobs.
 */
#include "game/world/CycleTower.h"

#include "game/mobs/MobHealthHandler.h"

namespace game {

void CycleTower::Start()
{
    _timer = _coolDown;
    LoadParamsUpgrades();
}

void CycleTower::UpdateBehaviour(float delta)
{
    _timer -= delta;
    if (_timer > 0.0f) return;
    Attack();
    // Any overshoot is dropped: a cool-down of 1 with steps of 0.3 fires at -0.2, so attacks come
    // 1.2 seconds apart.
    _timer = _coolDown;
}

void CycleTower::HitEach(std::span<MobHealthHandler* const> mobs) const
{
    bool struck = false;
    for (MobHealthHandler* mob : mobs) {
        if (!mob) continue;
        mob->DoDamage(_damage, true);
        struck = true;
    }
    // One announcement for the whole group, and none if every entry was null.
    if (struck) AnnounceStrike();
}

} // namespace game
