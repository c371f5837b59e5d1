/*
 * Keeps a value within its limits and shows it by moving the fill's right anchor. SetValue updates
 * the fill before raising the event, so listeners find the bar already current.
 */
#include "engine/ui/Slider.h"

#include "engine/reflect/Fields.h"

#include <algorithm>

namespace engine {

TW_REGISTER_COMPONENT(Slider)

void Slider::Reflect(Fields& f)
{
    f("minValue", MinValue);
    f("maxValue", MaxValue);
    f("value", _value);
    f("fillRect", FillRect);
    f("onValueChanged", OnValueChanged);
}

void Slider::Awake() { ShowFill(); }

void Slider::SetValue(float value)
{
    value = std::clamp(value, MinValue, MaxValue);
    // Compared after clamping, so pushing further past a limit raises no event.
    if (value == _value) return;
    _value = value;
    ShowFill();
    EventArg arg;
    arg.Type = EventArg::Kind::Float;
    arg.Float = value;
    OnValueChanged.Invoke(arg);
}

void Slider::ShowFill()
{
    if (!FillRect) return;
    const float span = MaxValue - MinValue;
    FillRect->AnchorMin.x = 0.0f;
    // Limits 0 to 200 with value 50 give 0.25; an empty span gives 0 instead of dividing by zero.
    FillRect->AnchorMax.x = span > 0.0f ? (_value - MinValue) / span : 0.0f;
}

} // namespace engine
