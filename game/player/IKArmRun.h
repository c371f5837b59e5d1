#pragma once

#include "game/player/IKArmBase.h"

namespace game {

// The arm swing for running: the back arm stays close (0.3 of the reach), both tilted 55 degrees.
class IKArmRun final : public IKArmBase {
    TW_COMPONENT(IKArmRun)

public:
    static constexpr float BACK_FACTOR = -0.3f;
    static constexpr float TILT = 55.0f; // degrees about X

    void MoveArms(engine::Transform& arm, int32_t foot) override { Swing(arm, foot, BACK_FACTOR, TILT); }
};

} // namespace game
