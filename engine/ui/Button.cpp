/*
 * Gates a button's clicks on its being interactable and running, and drives its press spring by
 * unscaled time, resetting it when disabled.
 */
#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"


namespace engine {

TW_REGISTER_COMPONENT(Button)

void Button::Click()
{
    if (Interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::Update() { _press.Advance(Time::UnscaledDeltaTime()); }

void Button::OnDisable() { _press.Reset(); }

void Button::Reflect(Fields& f)
{
    f("interactable", Interactable);
    f("onClick", OnClick);
}

} // namespace engine
