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
// anchor is in view is slid inward to lie wholly on screen; one whose anchor is out of view is
// not drawn, so no part of it peeks in at the edge.
class WorldText final : public Component {
    TW_COMPONENT(WorldText)

public:
    // The screen height, in pixels, at which Min/MaxScreenHeight hold as given.
    static constexpr float REFERENCE_SCREEN_HEIGHT = 720.0f;

    // UTF-8, with optional colour markup as Text.
    std::string Value;
    // Line height in metres, before the object's scale.
    float CharacterSize = 0.4f;
    // The colour outside colour markup; alpha included.
    Rgba Color = Rgba::White();
    // Horizontal alignment of each line of the label.
    TextAlign Align = TextAlign::Center;
    // Pixels a line stays at least, on a 720-pixel screen; 0: no lower bound.
    float MinScreenHeight = 0.0f;
    // Pixels a line stays at most, on a 720-pixel screen; 0: no upper bound.
    float MaxScreenHeight = 0.0f;

    // Shown from the next drawn frame.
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
