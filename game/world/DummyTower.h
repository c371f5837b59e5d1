#pragma once

#include "game/world/TowerBase.h"

namespace game {

// The decoy: it never attacks, but wears down and can be attacked like any tower, and mobs
// go for it first, wherever it stands.
class DummyTower final : public TowerBase {
    TW_COMPONENT(DummyTower)

public:
    // Ahead of the towers, unless authored as a trap.
    MobTarget AsMobTarget() const override { return Type() == TowerType::TRAP ? MobTarget::NONE : MobTarget::DECOY; }
    void Start() override;
};

} // namespace game
