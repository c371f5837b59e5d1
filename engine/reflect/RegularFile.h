#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Reads a file handed to the game from outside its assets (a map draft, an input script)
// whole, and bounded: only a regular file is read, it is opened so that a named pipe cannot
// block the open, and at most the cap plus one byte is read, so a device that never ends
// (/dev/zero) or a file that grows while it is read still costs no more than the cap.
class RegularFile {
public:
    // The file's bytes. A LoadError for `shownName` at `place` when the file is missing, is
    // not a regular file (saying what it is instead), is empty, holds more than `maxBytes` or
    // cannot be read. `what` names the kind of file in those messages ("map file", as in "no
    // such map file" and "the map file is empty").
    static std::string Read(const std::filesystem::path& path, uintmax_t maxBytes, const std::string& shownName,
                            const std::string& place, const std::string& what);
};

} // namespace engine
