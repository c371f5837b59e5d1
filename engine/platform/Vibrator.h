#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

// Haptic pulses. Every pulse asked for is recorded, so headless runs and tests can see
// them; the windowed client also installs a device sink (gamepad rumble) that plays them.
// Used from the main thread only. The runtime owns the game's vibrator.
class Vibrator {
public:
    using DeviceSink = std::function<void(int64_t milliseconds)>;

    // True while a device, or the headless recorder, is present (the default).
    bool Available() const { return _available; }
    // Records the pulse and plays it on the device sink. Does nothing for a pulse of zero
    // or negative length, or while unavailable.
    void Vibrate(int64_t milliseconds);
    // Milliseconds of every pulse asked for, in order.
    const std::vector<int64_t>& Pulses() const { return _pulses; }
    // Forgets the recorded pulses (between runs and tests).
    void ClearPulses() { _pulses.clear(); }
    // An empty sink removes the device; pulses are then only recorded.
    void SetDeviceSink(DeviceSink sink) { _sink = std::move(sink); }
    // Simulates a phone without a vibrator service.
    void SetAvailable(bool available) { _available = available; }

private:
    bool _available = true;
    std::vector<int64_t> _pulses;
    DeviceSink _sink;
};

} // namespace engine
