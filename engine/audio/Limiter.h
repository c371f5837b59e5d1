#pragma once

namespace engine {

// A peak limiter for the stereo sum: the gain drops at once to hold a peak at the ceiling
// and recovers over the release time. The envelope never falls below the sample being
// scaled, so no output sample exceeds the ceiling.
class Limiter {
public:
    // `ceiling` as a linear amplitude (1 = full scale), `releaseSeconds` to recover from a
    // peak, at `sampleRate` frames per second.
    Limiter(float ceiling, float releaseSeconds, int sampleRate);

    // Scales one stereo frame in place.
    void Process(float& left, float& right);
    // The gain applied to the last frame (1 when nothing was limited).
    float LastGain() const { return _lastGain; }
    // Forgets past peaks: the next frame starts at full gain.
    void Reset();

private:
    float _ceiling;
    float _release;
    float _envelope = 0.0f;
    float _lastGain = 1.0f;
};

} // namespace engine
