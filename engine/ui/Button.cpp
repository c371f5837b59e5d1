/*
 * Invokes a button's click handlers only while it is interactable, active and enabled, and
 * reflects both fields.
 */
#include "engine/ui/Button.h"

#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Button)

void Button::Click()
{
    if (Interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::Reflect(Fields& f)
{
    f("interactable", Interactable);
    f("onClick", OnClick);
}

} // namespace engine
