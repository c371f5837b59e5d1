#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"

namespace engine {

// A pressable UI rectangle: a press and a release over it, while it is interactable, runs
// OnClick. Not interactable, it is drawn dimmed.
class Button final : public Component {
    TW_COMPONENT(Button)

public:
    // False: clicks do nothing and the button and what lies below it are drawn dimmed.
    bool Interactable = true;
    // Runs on each click while interactable and running.
    EventList OnClick;

    // Takes effect for the next click and the next drawn frame.
    void SetInteractable(bool interactable) { Interactable = interactable; }
    // What a click does; also how scripted input and the autoplayer press a button. Runs
    // OnClick inside the call when the button is interactable and running; the click's
    // handlers may change anything, this button included.
    void Click();
    void Reflect(Fields& f) override;
};

} // namespace engine
