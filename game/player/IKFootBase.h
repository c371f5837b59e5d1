#pragma once

#include "engine/core/Vec3.h"
#include "engine/physics/Layers.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <vector>

namespace game {

// A gait of the procedural body: where the next foot lands among the ground points found
// around the body, and how it travels there. The body (IKController) measures its steps with
// RadiusStep and floats at Height while this gait is in use. The base takes every step without
// moving the foot; the kinds land the foot near the point one step ahead and carry it along an
// arc (up to a raised midpoint, then down onto the point).
class IKFootBase : public engine::Component {
    TW_COMPONENT(IKFootBase)

public:
    // Horizontal distance (metres) within which a ground point may take a step.
    static constexpr float LANDING_TOLERANCE = 0.06f;

    // Gives the gait the body it measures its steps from. Must come before the first Step.
    virtual void Initialize(engine::Transform& main);
    // Sends `foot` on its way towards a ground point of `hits` one step ahead along
    // `direction` (horizontal; length 1, or less, or 0). False when no point lies close
    // enough: the foot stays and the body tries again later.
    virtual bool Step(engine::Transform& foot, const std::vector<engine::Vec3>& hits, engine::Vec3 direction);

    // The arc of a step (the body's own steps use it too): a lerp to the midpoint raised by
    // _stepHeight, then down onto the target. Kills any earlier move of the foot.
    void AnimateStep(float speed, engine::Transform& foot, engine::Vec3 targetPosition) const;

    float RadiusStep() const { return _radiusStep; }
    float Height() const { return _height; }
    float StepHeight() const { return _stepHeight; }
    float StepSpeed() const { return _stepSpeed; }
    engine::Transform* Body() const { return _transform.Get(); }

    void Reflect(engine::Fields& f) override;

protected:
    // The landing point for a step: one of the ground points within LANDING_TOLERANCE (x and z
    // only) of the point one step ahead of the body, picked at random from the game's
    // generator. False when there is none or the gait has no body yet.
    bool ChooseLanding(const std::vector<engine::Vec3>& hits, engine::Vec3 direction, engine::Vec3& landing);

    float _stepHeight = 0.0f;
    float _stepSpeed = 0.0f;
    float _radiusStep = 0.0f;
    float _height = 0.0f;
    engine::LayerMask _mask;
    engine::Ref<engine::Transform> _transform;

private:
    std::vector<engine::Vec3> _candidates; // reused by every step
};

} // namespace game
