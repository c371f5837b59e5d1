#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// Writes 16-bit PCM WAV as the samples come (the recording of a run's mix); the header's
// sizes are filled in by Close.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Starts `file` (emptied first); false with `error` when it cannot be written.
    bool Open(const std::filesystem::path& file, int channels, int sampleRate, std::string& error);
    // Between a successful Open and Close.
    bool IsOpen() const { return _file != nullptr; }
    // Appends interleaved float samples, clamped to [-1, 1].
    void Write(std::span<const float> samples);
    // Finishes the file; false when some write failed.
    bool Close();

private:
    bool WriteHeader();

    std::FILE* _file = nullptr;
    int _channels = 0;
    int _sampleRate = 0;
    uint32_t _dataBytes = 0;
    bool _failed = false;
};

} // namespace engine
