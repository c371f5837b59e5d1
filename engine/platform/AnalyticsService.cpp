#include "engine/platform/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Numbers the events of the whole process, whichever service reports them.
std::atomic<uint64_t> g_sequence{0};

// JSON numbers are doubles. Widening 0.1f directly would print 0.10000000149011612, so go
// through the shortest decimal that reads back as the same float.
double WidenForJson(float value)
{
    if (!std::isfinite(value)) return static_cast<double>(value);
    char text[32];
    const auto result = std::to_chars(text, text + sizeof(text) - 1, value);
    *result.ptr = '\0';
    return std::strtod(text, nullptr);
}

nlohmann::ordered_json ToJson(const AnalyticsService::Value& value)
{
    return std::visit(
        [](const auto& v) -> nlohmann::ordered_json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, float>) {
                return WidenForJson(v);
            } else {
                return v;
            }
        },
        value);
}

std::string Serialize(std::string_view name, const AnalyticsService::Parameters& parameters, uint64_t seq)
{
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) params[key] = ToJson(value);
    nlohmann::ordered_json event = nlohmann::ordered_json::object();
    event["event"] = std::string(name);
    event["params"] = std::move(params);
    event["seq"] = seq;
    // Bad UTF-8 from the game becomes U+FFFD instead of an exception.
    return event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

AnalyticsService::AnalyticsService(std::filesystem::path file) : _file(std::move(file)) {}

AnalyticsService::~AnalyticsService() { Flush(); }

void AnalyticsService::Report(std::string_view name, const Parameters& parameters)
{
    try {
        std::string line = Serialize(name, parameters, ++g_sequence);
        line += '\n';
        const std::lock_guard lock(_mutex);
        _lines.push_back(std::move(line));
        if (_lines.size() > MAX_BUFFERED) _lines.pop_front();
    } catch (...) {
        // Analytics must never take the game down; an event that cannot be built is lost.
    }
}

void AnalyticsService::Flush()
{
    try {
        const std::lock_guard lock(_mutex);
        if (_lines.empty()) return;
        std::string text;
        for (const auto& line : _lines) text += line;
        if (Append(text)) _lines.clear();
    } catch (...) {
        // Out of memory while joining: the events stay buffered for the next flush.
    }
}

size_t AnalyticsService::Buffered() const
{
    const std::lock_guard lock(_mutex);
    return _lines.size();
}

bool AnalyticsService::Append(const std::string& text) const
{
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    const int fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    struct stat before {};
    const bool measured = ::fstat(fd, &before) == 0;
    const bool ok = measured && WriteAll(fd, text);
    // A half-written flush would leave a broken line and duplicate events on the retry,
    // so cut the file back to where it was.
    if (!ok && measured) (void)::ftruncate(fd, before.st_size);
    // close() reports nothing actionable for a local file once write() succeeded; treating
    // it as a failure would only write the same events twice.
    ::close(fd);
    return ok;
}

} // namespace engine
