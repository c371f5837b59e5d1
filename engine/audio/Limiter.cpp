/*
 * Scales both channels by one gain, taken from a peak envelope that rises at once and decays
 * exponentially.
 */
#include "engine/audio/Limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : _ceiling(ceiling), _release(std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * static_cast<float>(sampleRate))))
{
}

void Limiter::Process(float& left, float& right)
{
    const float peak = std::max(std::fabs(left), std::fabs(right));
    _envelope = std::max(peak, _envelope * _release);
    // With a ceiling of 0.89, an envelope of 1.78 gives a gain of 0.5.
    _lastGain = _envelope > _ceiling ? _ceiling / _envelope : 1.0f;
    left *= _lastGain;
    right *= _lastGain;
}

void Limiter::Reset()
{
    _envelope = 0.0f;
    _lastGain = 1.0f;
}

} // namespace engine
