#include "engine/ui/Button.h"

#include "engine/core/Time.h"
#include "engine/reflect/Fields.h"

#include <cmath>

namespace engine {

TW_REGISTER_COMPONENT(Button)

void Button::Click()
{
    if (Interactable && IsActiveAndEnabled()) OnClick.Invoke();
}

void Button::SetHeld(bool held)
{
    if (held == _held) return;
    _held = held;
    if (held) _depth = 1.0f;
    else _sinceRelease = 0.0f;
}

void Button::Update()
{
    if (_held || _sinceRelease >= RELEASE_SECONDS) return;
    _sinceRelease = std::fmin(_sinceRelease + Time::UnscaledDeltaTime(), RELEASE_SECONDS);
    // A damped swing: out of the press, a third of the way through it passes rest, overshoots
    // a little and comes home at the end.
    const float t = _sinceRelease / RELEASE_SECONDS;
    _depth = (1.0f - t) * (1.0f - t) * std::cos(1.5f * 3.14159265f * t);
    if (t >= 1.0f) _depth = 0.0f;
}

void Button::OnDisable()
{
    // A panel shown again shows its buttons at rest.
    _held = false;
    _depth = 0.0f;
    _sinceRelease = RELEASE_SECONDS;
}

void Button::Reflect(Fields& f)
{
    f("interactable", Interactable);
    f("onClick", OnClick);
}

} // namespace engine
