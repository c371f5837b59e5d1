#pragma once

#include "engine/reflect/EventList.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiRect.h"

namespace engine {

// A bar whose fill (FillRect's horizontal anchors) shows Value between MinValue and MaxValue.
class Slider final : public Component {
    TW_COMPONENT(Slider)

public:
    float MinValue = 0.0f;
    float MaxValue = 1.0f;
    Ref<UiRect> FillRect;
    EventList OnValueChanged;

    float Value() const { return _value; }
    void SetValue(float value);

    void Reflect(Fields& f) override;
    void Awake() override;

private:
    void ShowFill();
    float _value = 0.0f;
};

} // namespace engine
