#pragma once

#include "engine/core/Curve.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

// A grow-in for a newly made object: from nothing, its local scale follows the three curves
// over `time` seconds (t from 0 to 1), then it is exactly (1, 1, 1) and the component goes.
class SpawnAnimation final : public engine::Component {
    TW_COMPONENT(SpawnAnimation)

public:
    engine::Curve xcurve;
    engine::Curve ycurve;
    engine::Curve zcurve;
    // Progress, 0 to 1.
    float t = 0.0f;
    // Length in seconds of game time.
    float time = 0.5f;

    void Reflect(engine::Fields& f) override;
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Transform> tr;
};

} // namespace game
