#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/EventList.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "game/widgets/RadialTimer.h"

namespace game {

// A zone the player must stay in for `timer` seconds. Entering starts a countdown that the
// radial timer among its children shows as a shrinking circle in `color`; when it runs out
// `OnActivated` is raised. Leaving refills the circle, stops the countdown and raises
// `OnDeactivated`, also after the countdown had finished; entering again starts over.
class StayTrigger final : public engine::Component {
    TW_COMPONENT(StayTrigger)

public:
    static constexpr float FULL_CIRCLE = 360.0f;

    // Seconds of game time.
    float timer = 1.0f;
    engine::Rgba color = engine::Rgba::White();
    engine::EventList OnActivated;
    engine::EventList OnDeactivated;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    engine::Routine Countdown(float time);
    void SetRadial(float angle) const;

    engine::Ref<RadialTimer> _radialTimer;
};

} // namespace game
