#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A bar whose fill (FillRect's horizontal anchors) shows Value between MinValue and MaxValue.
class Slider final : public Component {
    TW_COMPONENT(Slider)

public:
    // The value shown as an empty bar.
    float MinValue = 0.0f;
    // The value shown as a full bar; keep it above MinValue.
    float MaxValue = 1.0f;
    // The bar's fill, whose right anchor the value moves (from 0 to 1); may be empty.
    Ref<UiRect> FillRect;
    // Hears the new value when it changes.
    EventList OnValueChanged;

    // Within [MinValue, MaxValue].
    float Value() const { return _value; }
    // Clamped to [MinValue, MaxValue]; OnValueChanged runs inside the call when it changes.
    void SetValue(float value);

    void Reflect(Fields& f) override;
    void Awake() override;

private:
    void ShowFill();
    float _value = 0.0f;
};

} // namespace engine
