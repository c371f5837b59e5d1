#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/PressSpring.h"

namespace engine {

// An on/off switch. A click flips it; OnValueChanged hears the new state. Checkmark (if set)
// is shown while on. Held by a pointer it is drawn pushed in and springs back on the release,
// as a button does (see PressSpring).
class Toggle final : public Component {
    TW_COMPONENT(Toggle)

public:
    // False: clicks do nothing, and the toggle is drawn dimmed.
    bool Interactable = true;
    // Switched active with the state; may be empty.
    Ref<GameObject> Checkmark;
    // Hears the new state (a bool) when it changes.
    EventList OnValueChanged;

    // On by default.
    bool IsOn() const { return _isOn; }
    // Sets the state; OnValueChanged runs when it changes, unless `notify` is false.
    void SetIsOn(bool on, bool notify = true);
    // Flips it, when it is interactable and running.
    void Click();

    // Held down by a pointer (the UI's press routing sets it), or let go.
    void SetHeld(bool held) { _press.SetHeld(held); }
    bool IsHeld() const { return _press.IsHeld(); }
    // How far it is pushed in (PressSpring::Depth).
    float PressDepth() const { return _press.Depth(); }

    void Reflect(Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    bool _isOn = true;
    PressSpring _press;
};

} // namespace engine
