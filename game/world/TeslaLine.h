#pragma once

#include "engine/core/Random.h"
#include "engine/core/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

// One lightning stroke: the far end flies from the start to the end point and the line
// follows it; then the line goes back to its pool, or is destroyed when it was made from a
// template. The line is a bolt: between its ends it zigzags through KINKS points thrown
// sideways at random (most in the middle, none at the ends), thrown anew every frame so it
// crackles. The throws come from the line's own generator, never the game's.
class TeslaLine final : public engine::Component {
    TW_COMPONENT(TeslaLine)

public:
    // The points between the bolt's two ends.
    static constexpr int KINKS = 7;
    // The furthest a kink strays sideways, as a share of the bolt's length.
    static constexpr float JAG = 0.12f;

    void Initialize(engine::Vec3 start, engine::Vec3 end, bool generated);

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    // Lays the bolt from the start to the far end's place now.
    void Zigzag();

    engine::Vec3 _start;
    engine::Random _random;
    engine::Ref<engine::Transform> _secondPoint;
    engine::Ref<engine::LineRenderer> _lineRenderer;
};

} // namespace game
