#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/ui/TextAlign.h"

#include <string>

namespace engine {

// A text label in its UI rectangle. The text may colour parts of itself with
// "<color=#RRGGBB>...</color>".
class Text final : public Component {
    TW_COMPONENT(Text)

public:
    // UTF-8, with optional colour markup; "\n" starts a new line.
    std::string Value;
    // The height of a line in canvas units.
    int32_t FontSize = 28;
    // The colour of text outside colour markup; alpha included.
    Rgba Color = Rgba::White();
    // Horizontal alignment of each line in the rectangle.
    TextAlign Align = TextAlign::Center;

    // Shown from the next drawn frame.
    void SetText(std::string text) { Value = std::move(text); }
    void Reflect(Fields& f) override;
};

} // namespace engine
