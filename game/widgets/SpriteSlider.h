#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

// A health bar: the inner part's x scale is Value / maxValue. Values below 0 count as 0, and
// a value above the maximum raises the maximum. The inner part keeps its left end where it was
// authored, whatever its pivot (a sprite's is its middle), so the bar drains from the right.
class SpriteSlider final : public engine::Component {
    TW_COMPONENT(SpriteSlider)

public:
    float maxValue = 1.0f;
    engine::Ref<engine::Transform> Inside;

    float Value() const { return _value; }
    void SetValue(float value);

    void Reflect(engine::Fields& f) override;

private:
    // The inner part's width and how far along it its pivot lies (0 left, 1 right), from its
    // sprite or rectangle.
    void InsideSpan(float& width, float& pivot) const;

    float _value = 0.0f;
    // The inner part's authored place, taken at the first value.
    engine::Vec3 _insideHome;
    bool _hasHome = false;
};

} // namespace game
