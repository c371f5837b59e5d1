#include "game/services/VibratorWrapper.h"

#include "engine/platform/Vibrator.h"

namespace game {

void VibratorWrapper::Vibrate(int64_t milliseconds)
{
    if (!_initialized) {
        _initialized = true;
        _vibrationOn = engine::Vibrator::Instance().Available();
    }
    if (_vibrationOn) engine::Vibrator::Instance().Vibrate(milliseconds);
}

} // namespace game
