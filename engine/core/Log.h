#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Plain text lines. By default they go to stderr; tests and tools can take them instead.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    // One line, without its line break. Main thread: the sink is not guarded.
    static void Write(std::string_view line);
    // Replaces the destination of all lines; an empty sink restores stderr.
    static void SetSink(Sink sink);
};

} // namespace engine
