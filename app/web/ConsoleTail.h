#pragma once

#include <filesystem>
#include <string>

namespace app::web {

// Copies the lines a file gains to the browser's console, each after `prefix`: the page has
// no files to look at, so the debug log and the analytics lines are read there. Kept files
// are read from where the last poll stopped; drained files are emptied after each poll, so
// they do not grow in the browser's storage.
class ConsoleTail {
public:
    enum class Mode { KEEP, DRAIN };

    ConsoleTail(std::filesystem::path file, std::string prefix, Mode mode);

    // Prints the complete lines written since the last poll.
    void Poll();

private:
    std::filesystem::path _file;
    std::string _prefix;
    Mode _mode;
    long _offset = 0;
};

} // namespace app::web
