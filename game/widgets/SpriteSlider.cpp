#include "game/widgets/SpriteSlider.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(SpriteSlider)

void SpriteSlider::Reflect(engine::Fields& f)
{
    f("_value", _value);
    f("maxValue", maxValue).Min(0);
    f("Inside", Inside);
}

void SpriteSlider::SetValue(float value)
{
    if (value <= 0.0f) value = 0.0f;
    _value = value;
    if (value > maxValue) maxValue = value;
    // A maximum of 0 (with a value of 0) shows an empty bar rather than dividing by zero.
    const float fill = maxValue > 0.0f ? value / maxValue : 0.0f;
    if (Inside) Inside->SetLocalScale({fill, 1.0f, 1.0f});
}

} // namespace game
