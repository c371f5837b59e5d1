#pragma once

#include "engine/core/Vec3.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace game {

// One lightning stroke: the far end flies from the start to the end point and the line
// follows it; then the line goes back to its pool, or is destroyed when it was made from a
// template.
class TeslaLine final : public engine::Component {
    TW_COMPONENT(TeslaLine)

public:
    void Initialize(engine::Vec3 start, engine::Vec3 end, bool generated);

    void Reflect(engine::Fields& f) override;
    void Update() override;

private:
    engine::Ref<engine::Transform> _secondPoint;
    engine::Ref<engine::LineRenderer> _lineRenderer;
};

} // namespace game
