#include "engine/client/FramePacer.h"

#include <thread>

namespace engine::client {

void FramePacer::Wait(int targetFps)
{
    if (targetFps <= 0) {
        _next = {};
        return;
    }
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / targetFps));
    const Clock::time_point now = Clock::now();
    if (_next == Clock::time_point{}) _next = now;
    _next += period;
    // A long stall (loading, a debugger) is not made up for with a burst of short frames.
    if (_next + period < now) _next = now;
    else if (now < _next) std::this_thread::sleep_until(_next);
}

} // namespace engine::client
