#pragma once

#include "game/world/CycleTower.h"

namespace game {

// Slows every mob in range once per cool-down; it never damages. Mobs without a
// SlownessEffect are left alone.
class SwampTower final : public CycleTower {
    TW_COMPONENT(SwampTower)

public:
    void Reflect(engine::Fields& f) override;

protected:
    void Attack() override;

private:
    float _multiplier = 0.5f; // of the mob's speed
    float _effectTime = 0.0f; // seconds of slowness
};

} // namespace game
