#pragma once

#include "engine/anim/Animator.h"
#include "game/world/TowerBase.h"

namespace game {

// Armed, it looks for the closest mob every physics step and springs on the first it finds:
// a hit and a stun, the animation flag "Trap" on, and the trap shuts to re-arm. Re-arming
// counts its timer down from the cool-down and opens only once it is below 0 (a timer of
// exactly 0 stays shut one more step); the trap is armed again from the next step. A new
// trap is armed at once.
class TrapTower final : public TowerBase {
    TW_COMPONENT(TrapTower)

public:
    bool Reloading() const { return _reloading; }
    float Timer() const { return _timer; }

    void UpdateBehaviour(float delta) override;
    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void Spring();

    engine::Ref<engine::Animator> _animator;
    float _effectTime = 0.0f; // seconds of stun
    float _timer = 0.0f;
    bool _reloading = false;
};

} // namespace game
