#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Reads the WAV files the sound set is made of: mono, at the mixer's rate, either 16-bit PCM
// or 4-bit IMA ADPCM (the music loops, a quarter of the size).
class WavDecoder {
public:
    // The samples of `bytes`; false with `error` saying what is wrong (not RIFF WAVE, another
    // encoding, channel count or rate than `sampleRate`, a cut-short file).
    static bool Decode(std::string_view bytes, int sampleRate, std::vector<int16_t>& samples, std::string& error);
};

} // namespace engine
