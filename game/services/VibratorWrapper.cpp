/*
 * Asks the runtime once whether vibration is available, keeps the answer until Reset, and drops
 * pulses when it is not.
 */
#include "game/services/VibratorWrapper.h"

#include "engine/platform/Runtime.h"

namespace game {

void VibratorWrapper::Vibrate(int64_t milliseconds)
{
    if (!_initialized) {
        _initialized = true;
        _vibrationOn = engine::Runtime::Instance().Vibration().Available();
    }
    if (_vibrationOn) engine::Runtime::Instance().Vibration().Vibrate(milliseconds);
}

} // namespace game
