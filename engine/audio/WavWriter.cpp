/*
 * Streams float samples into a 16-bit PCM WAV file whose length isn't known at the start. Open
 * writes a header with a data size of 0, Write appends samples and counts their bytes, and Close
 * writes the header again with the final count. A failed write is remembered in _failed and
 * reported by Close.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {

namespace {

void Put16(uint8_t* at, uint32_t v)
{
    at[0] = static_cast<uint8_t>(v);
    at[1] = static_cast<uint8_t>(v >> 8);
}
void Put32(uint8_t* at, uint32_t v)
{
    Put16(at, v & 0xffff);
    Put16(at + 2, v >> 16);
}

} // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::filesystem::path& file, int channels, int sampleRate, std::string& error)
{
    Close();
    _file = std::fopen(file.string().c_str(), "wb");
    if (!_file) {
        error = file.string() + ": " + std::strerror(errno);
        return false;
    }
    _channels = channels;
    _sampleRate = sampleRate;
    _dataBytes = 0;
    _failed = !WriteHeader();
    return true;
}

bool WavWriter::WriteHeader()
{
    std::array<uint8_t, 44> h{};
    const uint32_t blockAlign = static_cast<uint32_t>(_channels) * 2;
    std::memcpy(h.data(), "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 - 8 = 36, plus the data.
    Put32(&h[4], 36 + _dataBytes);
    std::memcpy(&h[8], "WAVEfmt ", 8);
    Put32(&h[16], 16);
    Put16(&h[20], 1);
    Put16(&h[22], static_cast<uint32_t>(_channels));
    Put32(&h[24], static_cast<uint32_t>(_sampleRate));
    Put32(&h[28], static_cast<uint32_t>(_sampleRate) * blockAlign);
    Put16(&h[32], blockAlign);
    Put16(&h[34], 16);
    std::memcpy(&h[36], "data", 4);
    Put32(&h[40], _dataBytes);
    // Back to the end, so that samples written next follow the header and don't overwrite it.
    return std::fseek(_file, 0, SEEK_SET) == 0 && std::fwrite(h.data(), 1, h.size(), _file) == h.size() &&
           std::fseek(_file, 0, SEEK_END) == 0;
}

void WavWriter::Write(std::span<const float> samples)
{
    if (!_file) return;
    std::array<uint8_t, 1024> bytes{};
    size_t used = 0;
    for (const float s : samples) {
        // Scaling by 32767 keeps both ends in range: -1 becomes -32767, 1 becomes 32767.
        const auto v = static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        Put16(&bytes[used], static_cast<uint16_t>(v));
        used += 2;
        if (used == bytes.size()) {
            _failed |= std::fwrite(bytes.data(), 1, used, _file) != used;
            used = 0;
        }
    }
    // With nothing left over this writes 0 bytes and counts as no failure.
    _failed |= std::fwrite(bytes.data(), 1, used, _file) != used;
    _dataBytes += static_cast<uint32_t>(samples.size() * 2);
}

bool WavWriter::Close()
{
    if (!_file) return !_failed;
    _failed |= !WriteHeader();
    // fclose flushes what stdio still buffers, so it can fail too.
    _failed |= std::fclose(_file) != 0;
    _file = nullptr;
    return !_failed;
}

} // namespace engine
