#pragma once

#include "game/world/TowerBase.h"

#include <span>

namespace game {

// A tower that attacks once per cool-down: its timer starts at the cool-down, counts down by
// each physics step and, once it is 0 or below, the kind's Attack runs and the timer starts
// over at the cool-down, whether or not the attack found a mob. The first attack therefore
// comes one cool-down after the tower starts.
class CycleTower : public TowerBase {
public:
    float Timer() const { return _timer; }

    // Before the first frame: the timer becomes the cool-down, then the upgrades apply.
    void Start() override;
    void UpdateBehaviour(float delta) final;

protected:
    // The kind's attack, once per cool-down.
    virtual void Attack() = 0;
    // Deals the tower's damage, with the number shown, to each of `mobs` in order.
    void HitEach(std::span<MobHealthHandler* const> mobs) const;

    float _timer = 0.0f;
};

} // namespace game
