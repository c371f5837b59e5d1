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
    std::string Value;
    // The height of a line in canvas units.
    int32_t FontSize = 28;
    Rgba Color = Rgba::White();
    TextAlign Align = TextAlign::Center;

    void SetText(std::string text) { Value = std::move(text); }
    void Reflect(Fields& f) override;
};

} // namespace engine
