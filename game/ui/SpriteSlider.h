#pragma once

#include "engine/scene/Component.h"
#include "engine/object/Ref.h"
#include "engine/scene/Transform.h"

namespace game {

// A health bar: the inner part's x scale is Value / maxValue. Values below 0 count as 0, and
// a value above the maximum raises the maximum.
class SpriteSlider final : public engine::Component {
    TW_COMPONENT(SpriteSlider)

public:
    float maxValue = 1.0f;
    engine::Ref<engine::Transform> Inside;

    float Value() const { return _value; }
    void SetValue(float value);

    void Reflect(engine::Fields& f) override;

private:
    float _value = 0.0f;
};

} // namespace game
