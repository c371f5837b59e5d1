#pragma once

#include "engine/scene/Component.h"

namespace game {

// Asks for 60 frames per second before the scene's first frame.
class UnlockFPS final : public engine::Component {
    TW_COMPONENT(UnlockFPS)

public:
    static constexpr int TARGET_FRAME_RATE = 60;
    void Start() override;
};

} // namespace game
