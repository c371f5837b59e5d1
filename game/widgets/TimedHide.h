#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

// Switches its object off `_seconds` of game time after the object is switched on: for hint
// panels that show for a moment and go.
class TimedHide final : public engine::Component {
    TW_COMPONENT(TimedHide)

public:
    void Reflect(engine::Fields& f) override;
    void OnEnable() override;

private:
    engine::Routine Hiding(float seconds);

    float _seconds = 3.0f;
};

} // namespace game
