#pragma once

#include "game/world/CycleTower.h"

namespace game {

// Hits every mob in range once per cool-down; shows nothing of its own.
class SawTower final : public CycleTower {
    TW_COMPONENT(SawTower)

protected:
    void Attack() override;
};

} // namespace game
