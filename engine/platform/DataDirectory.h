#pragma once

#include <filesystem>
#include <optional>

namespace engine {

// Where the game keeps what it writes: settings, analytics, saves.
class DataDirectory {
public:
    // `overridePath` when given (the --data-dir flag), else $XDG_DATA_HOME/tidewell, else
    // $HOME/.local/share/tidewell. Empty or relative XDG_DATA_HOME is ignored, as the XDG
    // base directory rules say. The directory is created; std::runtime_error, naming the
    // path and the reason, when it cannot be.
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& overridePath);
};

} // namespace engine
