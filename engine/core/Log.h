#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Plain text lines. By default they go to stderr; tests and tools can take them instead.
class Log {
public:
    using Sink = std::function<void(std::string_view)>;

    // Longer lines are cut in the middle.
    static constexpr size_t MAX_LINE_BYTES = 2000;

    // One line, without its line break; control characters in it are escaped (see
    // PrintableText), so a line is always one printable line. Main thread: the sink is not
    // guarded.
    static void Write(std::string_view text);
    // Replaces the destination of all lines; an empty sink restores stderr.
    static void SetSink(Sink sink);
};

} // namespace engine
