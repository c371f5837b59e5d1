#pragma once

#include "engine/reflect/EventList.h"
#include "engine/scene/Component.h"

namespace engine {

// A pressable UI rectangle: a press and a release over it, while it is interactable, runs
// OnClick. Not interactable, it is drawn dimmed.
class Button final : public Component {
    TW_COMPONENT(Button)

public:
    bool Interactable = true;
    EventList OnClick;

    void SetInteractable(bool interactable) { Interactable = interactable; }
    // What a click does; also how scripted input and the autoplayer press a button.
    void Click();
    void Reflect(Fields& f) override;
};

} // namespace engine
