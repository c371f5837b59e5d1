#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// Gameplay events for later analysis, kept as a JSON-lines file in the data directory.
// Report only buffers; Flush appends one line per event:
//   {"event":"<name>","params":{<in the order given>},"seq":N}
// where N numbers the events of this process from 1 (a gap means events were dropped).
//
// Nothing here ever throws into the game. A flush that cannot write keeps the events for
// the next one and leaves the file as it was; the buffer is bounded, dropping the oldest.
// Strings that are not valid UTF-8 are written with U+FFFD in place of the bad bytes.
class AnalyticsService {
public:
    using Value = std::variant<int32_t, float, std::string, bool>;
    using Parameters = std::vector<std::pair<std::string, Value>>;

    // Events kept between flushes; past it the oldest go.
    static constexpr size_t MAX_BUFFERED = 10000;

    // Appends to `file` (it and its directories are made on the first flush that has events);
    // becomes Instance() until it is destroyed.
    explicit AnalyticsService(std::filesystem::path file);
    // Flushes what is left, so a normal shutdown loses nothing.
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Both may be called from any thread; they are serialised.
    void Report(std::string_view name, const Parameters& parameters);
    // Appends the buffered events to the file now; when it cannot, they stay for the next one.
    void Flush();
    // Events reported and not yet written.
    size_t Buffered() const;
    // The JSON-lines file it appends to.
    const std::filesystem::path& File() const { return _file; }

private:
    // Appends `text` whole or not at all; false when it could not.
    bool Append(const std::string& text) const;

    const std::filesystem::path _file;
    std::deque<std::string> _lines; // serialized events, oldest first
    mutable std::mutex _mutex;
};

} // namespace engine
