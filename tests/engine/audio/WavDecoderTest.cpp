#include "engine/audio/WavDecoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using engine::WavDecoder;

namespace {

// A mono 22,050 Hz IMA ADPCM WAV file of `blockAlign`-byte blocks holding `data`.
std::string AdpcmWav(uint16_t blockAlign, const std::vector<uint8_t>& data)
{
    std::string out;
    const auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    out += "RIFF";
    put(static_cast<uint32_t>(36 + data.size()), 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(0x11, 2);
    put(1, 2);
    put(22050, 4);
    put(11025, 4);
    put(blockAlign, 2);
    put(4, 2);
    out += "data";
    put(static_cast<uint32_t>(data.size()), 4);
    out.append(data.begin(), data.end());
    return out;
}

} // namespace

TEST(WavDecoderTest, AdpcmBlocksDecodeToTheStandardsSamples)
{
    // Blocks of a 4-byte header (first sample, step index) and two bytes, low nibble first.
    const std::vector<uint8_t> data = {
        // From 0 at index 0: +11 (7 at step 7), +30 (7 at step 16), -4 (8: the sign alone,
        // at step 34), +3 (0 at step 31).
        0x00, 0x00, 0x00, 0x00, 0x77, 0x08,
        // From 32767 at an index of 100, taken as 88 (step 32767): up stays at the top, then
        // down 61,436 twice (the second stops at the bottom), then up by an eighth of the step.
        0xFF, 0x7F, 100, 0x00, 0xF7, 0x0F,
        // A last block cut short: one byte. At index 0 a 0 leaves the index at 0.
        0x10, 0x00, 0x00, 0x00, 0x70};
    std::vector<int16_t> samples;
    std::string error;
    ASSERT_TRUE(WavDecoder::Decode(AdpcmWav(6, data), 22050, samples, error)) << error;
    EXPECT_EQ(samples, (std::vector<int16_t>{0, 11, 41, 37, 40,                       //
                                              32767, 32767, -28669, -32768, -28673,   //
                                              16, 16, 27}));
}
