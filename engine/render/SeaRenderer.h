#pragma once

#include "engine/core/Rgba.h"
#include "engine/scene/Component.h"

namespace engine {

// Open water at a fixed height, reaching from under the camera out to the horizon: what a
// board stands in and what shows through its holes. Its object's place does not matter; the
// water follows the camera, and its waves stay put in the world as it does.
class SeaRenderer final : public Component {
    TW_COMPONENT(SeaRenderer)

public:
    float Level = -1.5f;  // height of the calm surface, metres
    float Reach = 400.0f; // from the camera out to the water's edge, metres
    float WaveHeight = 0.08f;
    float WaveLength = 3.0f;
    float WaveSpeed = 0.6f; // metres a second
    Rgba Deep{0.09f, 0.35f, 0.52f, 1.0f};
    Rgba Shallow{0.25f, 0.62f, 0.72f, 1.0f}; // seen from above, near the camera
    Rgba Glint{0.85f, 0.95f, 1.0f, 1.0f};    // the moving light on the crests

    void Reflect(Fields& f) override;
};

} // namespace engine
