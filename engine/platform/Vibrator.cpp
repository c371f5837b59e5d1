/*
 * Drops pulses of no length, records the rest, then passes them to the sink if set.
 */
#include "engine/platform/Vibrator.h"

namespace engine {

Vibrator& Vibrator::Instance()
{
    static Vibrator instance;
    return instance;
}

void Vibrator::Vibrate(int64_t milliseconds)
{
    if (!_available || milliseconds <= 0) return;
    _pulses.push_back(milliseconds);
    if (_sink) _sink(milliseconds);
}

} // namespace engine
