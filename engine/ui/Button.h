#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/ui/PressSpring.h"

namespace engine {

// A pressable UI rectangle: a press and a release over it, while it is interactable, runs
// OnClick. Not interactable, it is drawn dimmed. It answers a finger at once: while a pointer
// holds it, it is drawn pushed in (a little smaller and darker, with all that lies below it),
// and on the release it springs back (see PressSpring).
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

    // Held down by a pointer (the UI's press routing sets it), or let go.
    void SetHeld(bool held) { _press.SetHeld(held); }
    bool IsHeld() const { return _press.IsHeld(); }
    // How far it is pushed in (PressSpring::Depth).
    float PressDepth() const { return _press.Depth(); }

    void Update() override;
    void OnDisable() override;

private:
    PressSpring _press;
};

} // namespace engine
