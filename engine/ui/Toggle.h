#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/scene/GameObject.h"

namespace engine {

// An on/off switch. A click flips it; OnValueChanged hears the new state. Checkmark (if set)
// is shown while on.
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

    void Reflect(Fields& f) override;
    void Awake() override;

private:
    bool _isOn = true;
};

} // namespace engine
