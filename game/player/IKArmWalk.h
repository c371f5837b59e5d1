#pragma once

#include "game/player/IKArmBase.h"

namespace game {

// The arm swing for walking: the back arm swings half as far back as the front one reaches forward, tilted 15 degrees.
class IKArmWalk final : public IKArmBase {
    TW_COMPONENT(IKArmWalk)

public:
    static constexpr float BACK_FACTOR = -0.5f;
    static constexpr float TILT = 15.0f; // degrees about X

    void MoveArms(engine::Transform& arm, int32_t foot) override { Swing(arm, foot, BACK_FACTOR, TILT); }
};

} // namespace game
