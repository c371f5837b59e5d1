#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// One decoded sound: mono 16-bit samples at the mixer's rate (Mixer::SAMPLE_RATE). Made when
// the sound bank loads and never changed, so the mixer may read it while it plays.
class SoundClip {
public:
    // `samples` mono at Mixer::SAMPLE_RATE.
    SoundClip(std::string name, std::vector<int16_t> samples) : _name(std::move(name)), _samples(std::move(samples)) {}

    // The bank's name for it (the file for music layers).
    const std::string& Name() const { return _name; }
    // Mono, one per frame.
    std::span<const int16_t> Samples() const { return _samples; }
    // Length in frames (Mixer::SAMPLE_RATE per second); a clip of 0 frames never plays.
    int64_t Frames() const { return static_cast<int64_t>(_samples.size()); }

private:
    std::string _name;
    std::vector<int16_t> _samples;
};

} // namespace engine
