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
    // Added to every lit surface facing sideways; a surface facing up gets SkyShare more of
    // it (the sky's light), one facing down as much less (the ground's).
    Rgba Ambient{0.35f, 0.38f, 0.45f, 1.0f};
    float SkyShare = 0.25f;
    // Shadows from every mesh renderer that casts them, onto every lit surface; Softness is
    // the width of a shadow's edge in texels of the shadow map.
    bool Shadows = true;
    float ShadowStrength = 0.75f; // 1: a shadow leaves only the ambient light
    float Softness = 1.5f;

    void Reflect(Fields& f) override;
};

} // namespace engine
