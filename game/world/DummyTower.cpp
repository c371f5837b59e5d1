/*
 * Loads the upgrades at start and leaves everything else to TowerBase.
 */
#include "game/world/DummyTower.h"

namespace game {

TW_REGISTER_COMPONENT(DummyTower)

void DummyTower::Start() { LoadParamsUpgrades(); }

} // namespace game
