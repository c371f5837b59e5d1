/*
 * Keeps a toggle's state, its checkmark and its listeners in step, with SetIsOn as the path that
 * clicks take too.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Toggle)

void Toggle::Reflect(Fields& f)
{
    f("isOn", _isOn);
    f("interactable", Interactable);
    f("checkmark", Checkmark);
    f("onValueChanged", OnValueChanged);
}

void Toggle::Awake()
{
    if (Checkmark) Checkmark->SetActive(_isOn);
}

void Toggle::Update() { _press.Advance(Time::UnscaledDeltaTime()); }

void Toggle::OnDisable() { _press.Reset(); }

void Toggle::SetIsOn(bool on, bool notify)
{
    // Setting the current state runs no event, so a handler that sets the same value again does
    // not loop.
    if (_isOn == on) return;
    _isOn = on;
    if (Checkmark) Checkmark->SetActive(on);
    if (notify) {
        EventArg arg;
        arg.Type = EventArg::Kind::Bool;
        arg.Bool = on;
        OnValueChanged.Invoke(arg);
    }
}

void Toggle::Click()
{
    if (Interactable && IsActiveAndEnabled()) SetIsOn(!_isOn);
}

} // namespace engine
