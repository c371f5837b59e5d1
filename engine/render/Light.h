#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

// The scene's directional light (shining along its object's forward) and ambient colour.
class Light final : public Component {
    TW_COMPONENT(Light)

public:
    // The light's colour (components 0 to 1); alpha is not used.
    Rgba Color = Rgba::White();
    // Multiplies Color; 1 lights a surface facing the light at its own colour.
    float Intensity = 1.0f;
    // Added to every lit surface, whichever way it faces.
    Rgba Ambient{0.35f, 0.38f, 0.45f, 1.0f};

    void Reflect(Fields& f) override;
};

} // namespace engine
