/*
 * Each poll reopens the file, reads from the saved offset to the end and prints only complete
 * lines, holding an unfinished last line back for a later poll.
 */
#include "app/web/ConsoleTail.h"

#include <cstdio>
#include <string_view>

namespace app::web {

ConsoleTail::ConsoleTail(std::filesystem::path file, std::string prefix, Mode mode)
    : _file(std::move(file)), _prefix(std::move(prefix)), _mode(mode)
{
}

void ConsoleTail::Poll()
{
    std::FILE* in = std::fopen(_file.c_str(), "rb");
    if (!in) return;
    std::string text;
    // A file emptied or replaced since the last poll starts again from its beginning.
    if (std::fseek(in, 0, SEEK_END) == 0 && std::ftell(in) < _offset) _offset = 0;
    std::fseek(in, _offset, SEEK_SET);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    std::fclose(in);
    const size_t end = text.rfind('\n');
    // With no newline yet, the offset stays put, so the same partial line is read again next time.
    if (end == std::string::npos) return;
    std::string_view lines(text.data(), end + 1);
    while (!lines.empty()) {
        const size_t eol = lines.find('\n');
        std::printf("%s%.*s\n", _prefix.c_str(), static_cast<int>(eol), lines.data());
        lines.remove_prefix(eol + 1);
    }
    std::fflush(stdout);
    // Emptying is allowed only when the text read ends in a newline. For "a\nb", end is 1 and the
    // size 3, so the offset advances by 2 and "b" stays in the file.
    if (_mode == Mode::DRAIN && end + 1 == text.size()) {
        if (std::FILE* emptied = std::fopen(_file.c_str(), "wb")) std::fclose(emptied);
        _offset = 0;
        return;
    }
    _offset += static_cast<long>(end + 1);
}

} // namespace app::web
