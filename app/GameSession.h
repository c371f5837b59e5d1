#pragma once

#include "app/CommandLine.h"

#include <string>
#include <vector>

namespace app {

// One run of the game: checks every data file first, opens the progress store, then runs
// frames (headless at a constant 1/60 s, or in a window) until the bound is reached or a
// stop signal (StopSignals) comes.
class GameSession {
public:
    // The progress store's file in the data directory.
    static constexpr const char* PROGRESS_FILE = "progress.db";
    // The run's debug log in the data directory.
    static constexpr const char* LOG_FILE = "tidewell.log";

    explicit GameSession(GameOptions options);
    // The exit status: 0, or 2 for bad data files, events not written or progress not saved
    // (said on stderr).
    int Run();

private:
    GameOptions _options;
    std::vector<std::string> _scenesVisited;
};

} // namespace app
