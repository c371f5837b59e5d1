#pragma once

#include <cstdint>
#include <string>

namespace tidewell::analytic {

// Progress events: a stage started or finished, an endless run over, the first upgrade and
// the second pass through the level list. `level` is the zero-based level number (it keeps
// counting past the end of the list), `stage` the zero-based stage, `time` whole seconds.
// Every event but "endless_over" is sent at once; no call ever fails into the game.
class AnalyticLevelEvent {
public:
    static constexpr const char* LEVEL_FORMAT = "{0}-{1}";

    static void SendStart(int32_t level, int32_t stage);
    static void SendFinish(int32_t level, int32_t stage, int32_t time, bool isWin);
    // Left in the service's buffer until something flushes it.
    static void SendEndlessOver(int32_t time);
    static void UpgradingFirstTime();
    static void NewGamePlus();

    // The absolute stage index, stage + level x 5, wrapping as int32 arithmetic does for huge
    // levels.
    static int32_t LevelNumber(int32_t level, int32_t stage);
    // LEVEL_FORMAT filled with level / 5 + 1 and stage mod 5 + 1: level 7, stage 2 reads "2-3".
    static std::string LevelFormatNumber(int32_t level, int32_t stage);
};

} // namespace tidewell::analytic
