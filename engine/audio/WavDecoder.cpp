/*
 * Turns the bytes of a WAV file into mono 16-bit samples. Decode walks the RIFF chunks in file
 * order, keeps the fields of the format chunk and stops at the first data chunk, which goes to
 * DecodePcm or DecodeAdpcm once CheckFormat accepts the format. Each ADPCM block starts afresh
 * from its own header, and the nibbles after it move a predictor and a step index through a table
 * built at compile time. The byte readers don't check bounds, so their callers test the sizes
 * first.
 */
#include "engine/audio/WavDecoder.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace engine {

namespace {

constexpr uint16_t FORMAT_PCM = 1;
constexpr uint16_t FORMAT_IMA_ADPCM = 0x11;

constexpr std::array<int, 89> STEPS = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Small nibbles move to a finer step, large ones to a coarser one; bit 3 is only the sign, so the
// two halves are equal.
constexpr std::array<int, 16> INDEX_STEPS = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

// Little-endian, put together byte by byte, so neither alignment nor the host's byte order
// matters. The cast to uint8_t keeps bytes from 0x80 up from being sign-extended.
uint32_t U32(std::string_view b, size_t at)
{
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(i)]);
    return v;
}
uint16_t U16(std::string_view b, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}

struct Format {
    uint16_t Encoding = 0;
    uint16_t Channels = 0;
    uint32_t Rate = 0;
    uint16_t BlockAlign = 0;
    uint16_t Bits = 0;
};

// What one IMA ADPCM nibble does at each step index: the predictor's change and the next
// index. Worked out once, so decoding a sample is a look-up, an add and a clamp (the music
// loops are decoded as a stage starts, some 700,000 samples each).
struct NibbleStep {
    int32_t Diff;
    uint8_t Next;
};

// The three low bits add fractions of the step, and an eighth of it is there even for nibble 0. At
// index 8 (step 16) nibble 5 gives 2 + 4 + 16 = 22 and index 12; nibble 13 gives -22 and the same
// index.
constexpr NibbleStep StepOf(int index, int nibble)
{
    const int step = STEPS[static_cast<size_t>(index)];
    int diff = step >> 3;
    if (nibble & 1) diff += step >> 2;
    if (nibble & 2) diff += step >> 1;
    if (nibble & 4) diff += step;
    return {(nibble & 8) ? -diff : diff, static_cast<uint8_t>(std::clamp(index + INDEX_STEPS[static_cast<size_t>(nibble)], 0, 88))};
}

constexpr auto NIBBLE_STEPS = [] {
    std::array<std::array<NibbleStep, 16>, 89> table{};
    for (int index = 0; index < 89; ++index) {
        for (int nibble = 0; nibble < 16; ++nibble) table[static_cast<size_t>(index)][static_cast<size_t>(nibble)] = StepOf(index, nibble);
    }
    return table;
}();

// One nibble: the predictor and step index move on.
int16_t DecodeNibble(int nibble, int& predictor, int& index)
{
    const NibbleStep& step = NIBBLE_STEPS[static_cast<size_t>(index)][static_cast<size_t>(nibble)];
    predictor = std::clamp(predictor + step.Diff, -32768, 32767);
    index = step.Next;
    return static_cast<int16_t>(predictor);
}

bool DecodeAdpcm(std::string_view data, uint16_t blockAlign, std::vector<int16_t>& samples, std::string& error)
{
    // A size of 0 would keep the loops below from ever advancing.
    if (blockAlign <= 4) {
        error = "IMA ADPCM block size too small";
        return false;
    }
    // Each block (the last may be cut short) is a header sample and two per byte after it.
    size_t count = 0;
    // This must count just what the second loop writes, which goes through a bare pointer. 600
    // bytes in blocks of 256 give 505 + 505 + 169 = 1179 samples; a tail under 4 bytes holds no
    // full header and is left out.
    for (size_t block = 0; block + 4 <= data.size(); block += blockAlign)
        count += 1 + 2 * (std::min<size_t>(blockAlign, data.size() - block) - 4);
    const size_t first = samples.size();
    samples.resize(first + count);
    int16_t* out = samples.data() + first;
    for (size_t block = 0; block + 4 <= data.size(); block += blockAlign) {
        const std::string_view b = data.substr(block, blockAlign);
        int predictor = static_cast<int16_t>(U16(b, 0));
        // The index comes from the file, and the table has rows 0 to 88 only.
        int index = std::clamp(static_cast<int>(static_cast<uint8_t>(b[2])), 0, 88);
        *out++ = static_cast<int16_t>(predictor);
        for (size_t i = 4; i < b.size(); ++i) {
            // The low nibble is the earlier sample.
            const int byte = static_cast<uint8_t>(b[i]);
            *out++ = DecodeNibble(byte & 0x0f, predictor, index);
            *out++ = DecodeNibble(byte >> 4, predictor, index);
        }
    }
    return true;
}

bool DecodePcm(std::string_view data, std::vector<int16_t>& samples)
{
    // An odd last byte is dropped.
    samples.resize(data.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>(U16(data, 2 * i));
    return true;
}

// The result is read off `error`, so it has to be empty on entry.
bool CheckFormat(const Format& f, int sampleRate, std::string& error)
{
    const bool pcm = f.Encoding == FORMAT_PCM && f.Bits == 16;
    const bool adpcm = f.Encoding == FORMAT_IMA_ADPCM && f.Bits == 4;
    if (!pcm && !adpcm) error = "not 16-bit PCM or 4-bit IMA ADPCM";
    else if (f.Channels != 1) error = "not mono";
    else if (f.Rate != static_cast<uint32_t>(sampleRate)) error = "not at " + std::to_string(sampleRate) + " Hz";
    return error.empty();
}

} // namespace

bool WavDecoder::Decode(std::string_view bytes, int sampleRate, std::vector<int16_t>& samples, std::string& error)
{
    samples.clear();
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        error = "not a RIFF WAVE file";
        return false;
    }
    Format format;
    bool haveFormat = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string_view id = bytes.substr(at, 4);
        const size_t size = U32(bytes, at + 4);
        const size_t body = at + 8;
        // `body` is at most the file's size here, so the subtraction cannot wrap.
        if (size > bytes.size() - body) {
            error = "chunk '" + std::string(id) + "' runs past the end";
            return false;
        }
        // 16 bytes cover the fields read below; a shorter chunk is skipped like an unknown one.
        if (id == "fmt " && size >= 16) {
            format = {U16(bytes, body), U16(bytes, body + 2), U32(bytes, body + 4), U16(bytes, body + 12),
                      U16(bytes, body + 14)};
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) error = "data before its format";
            else if (!CheckFormat(format, sampleRate, error)) return false;
            if (!error.empty()) return false;
            const std::string_view data = bytes.substr(body, size);
            return format.Encoding == FORMAT_PCM ? DecodePcm(data, samples)
                                                 : DecodeAdpcm(data, format.BlockAlign, samples, error);
        }
        // Chunks start at even offsets: one of 5 bytes is followed by a pad byte, so the next
        // starts 8 + 5 + 1 = 14 bytes on.
        at = body + size + (size & 1);
    }
    error = "no data chunk";
    return false;
}

} // namespace engine
