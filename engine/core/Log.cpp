#include "engine/core/Log.h"

#include "engine/core/PrintableText.h"

#include <cstdio>

namespace engine {

namespace {

Log::Sink& CurrentSink()
{
    // The process's one place for log lines: tools without a runtime log too.
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::Write(std::string_view text)
{
    const std::string line = PrintableText(text, MAX_LINE_BYTES);
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::SetSink(Sink sink) { CurrentSink() = std::move(sink); }

} // namespace engine
