/*
 * Drops unusable pulses, records the rest, then forwards them to the sink.
 */
#include "engine/platform/Vibrator.h"

namespace engine {

void Vibrator::Vibrate(int64_t milliseconds)
{
    if (!_available || milliseconds <= 0) return;
    _pulses.push_back(milliseconds);
    if (_sink) _sink(milliseconds);
}

} // namespace engine
