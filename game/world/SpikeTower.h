#pragma once

#include "engine/anim/Animator.h"
#include "game/world/CycleTower.h"

namespace game {

// Thrusts its spikes every cool-down ("Fire"), with or without a mob in range, and hits
// every mob in range.
class SpikeTower final : public CycleTower {
    TW_COMPONENT(SpikeTower)

public:
    void Reflect(engine::Fields& f) override;

protected:
    void Attack() override;

private:
    engine::Ref<engine::Animator> _animator;
};

} // namespace game
