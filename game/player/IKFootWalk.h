#pragma once

#include "game/player/IKFootBase.h"

namespace game {

// The walking gait: each step lands the foot near the point one step ahead, along an arc.
class IKFootWalk final : public IKFootBase {
    TW_COMPONENT(IKFootWalk)

public:
    bool Step(engine::Transform& foot, const std::vector<engine::Vec3>& hits, engine::Vec3 direction) override;
};

} // namespace game
