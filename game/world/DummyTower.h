#pragma once

#include "game/world/TowerBase.h"

namespace game {

// The decoy: mobs always go for it, wherever it stands.
class DummyTower final : public TowerBase {
    TW_COMPONENT(DummyTower)
};

} // namespace game
