#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAlign.h"

#include <string>

namespace engine {

// A text label standing in the world at its object, facing the camera. CharacterSize is the
// height of a line in metres (times the object's scale).
//
// On screen a line keeps between MinScreenHeight and MaxScreenHeight pixels (on a screen 720
// pixels high, in proportion on others), so a close-up does not blow a figure up to a quarter
// of the screen nor a far view shrink it to specks; 0 leaves that side unbounded. A text whose
// anchor is in view is slid inward to lie wholly on screen.
class WorldText final : public Component {
    TW_COMPONENT(WorldText)

public:
    static constexpr float REFERENCE_SCREEN_HEIGHT = 720.0f;

    std::string Value;
    float CharacterSize = 0.4f;
    Rgba Color = Rgba::White();
    TextAlign Align = TextAlign::Center;
    float MinScreenHeight = 0.0f;
    float MaxScreenHeight = 0.0f;

    void SetText(std::string text) { Value = std::move(text); }
    // The factor on the text's world size that brings a line `lineOnScreen` pixels high, on a
    // screen `screenHeight` pixels high, within the bounds.
    float ScreenScale(float lineOnScreen, float screenHeight) const;
    // The shift that brings a span from `low` to `high` inside 0..`size` (a span longer than
    // the screen keeps its low end on it).
    static float ShiftInside(float low, float high, float size);
    void Reflect(Fields& f) override;
};

} // namespace engine
