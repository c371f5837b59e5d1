#include "engine/ui/PressSpring.h"

#include <cmath>

namespace engine {

void PressSpring::SetHeld(bool held)
{
    if (held == _held) return;
    _held = held;
    if (held) _depth = 1.0f;
    else _sinceRelease = 0.0f;
}

void PressSpring::Advance(float seconds)
{
    if (_held || _sinceRelease >= RELEASE_SECONDS) return;
    _sinceRelease = std::fmin(_sinceRelease + seconds, RELEASE_SECONDS);
    // A damped swing out of the press: (1 - t)^2 of a cosine that passes 0 at t = 1/3 and
    // turns back toward it after, so it overshoots once and comes home at the end.
    const float t = _sinceRelease / RELEASE_SECONDS;
    _depth = t >= 1.0f ? 0.0f : (1.0f - t) * (1.0f - t) * std::cos(1.5f * 3.14159265f * t);
}

void PressSpring::Reset()
{
    _held = false;
    _depth = 0.0f;
    _sinceRelease = RELEASE_SECONDS;
}

} // namespace engine
