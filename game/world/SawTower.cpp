/*
 * Passes the inherited mob query's result straight to the inherited HitEach.
 */
#include "game/world/SawTower.h"

namespace game {

TW_REGISTER_COMPONENT(SawTower)

void SawTower::Attack() { HitEach(GetMobsAround()); }

} // namespace game
