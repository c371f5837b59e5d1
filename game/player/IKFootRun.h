#pragma once

#include "game/player/IKFootBase.h"

namespace game {

// The running gait: steps as the walking one, and while the joystick is pushed almost fully
// (deflection above 0.9) each step also kicks up the part of the foot that stepped before
// (its first child): tilted forward about X and lifted, then back. The first step after
// Initialize kicks nothing.
class IKFootRun final : public IKFootBase {
    TW_COMPONENT(IKFootRun)

public:
    static constexpr float KICK_DEFLECTION = 0.9f;

    void Initialize(engine::Transform& main) override;
    bool Step(engine::Transform& foot, const std::vector<engine::Vec3>& hits, engine::Vec3 direction) override;

    engine::Transform* LastFoot() const { return _lastFoot.Get(); }

private:
    // The kick of one foot part: a quick tilt to 80 degrees about X and back, and a lift by
    // 0.7 of the step height and back, from where the part stands now (local space).
    void AnimateUp(float speed, engine::Transform& part) const;

    engine::Ref<engine::Transform> _lastFoot;
};

} // namespace game
