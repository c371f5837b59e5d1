#pragma once

#include <cstdint>

namespace game {

// The haptic pulse. The vibrator service is looked up on first use; without one no pulse is
// sent. Callers test GameConfig::HasVibration() first; the wrapper does not.
class VibratorWrapper {
public:
    static void Vibrate(int64_t milliseconds);
    static bool VibrationOn() { return _vibrationOn; }
    // Forgets the looked-up service (tests and a restarted runtime).
    static void Reset() { _initialized = false; }

private:
    static inline bool _initialized = false;
    static inline bool _vibrationOn = false;
};

} // namespace game
