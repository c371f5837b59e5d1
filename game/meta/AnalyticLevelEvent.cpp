/*
 * Builds the progress events and passes them to AnalyticEvent::Report. Each sender does its whole
 * work inside Guarded, so a failure while composing the text or the parameters is dropped just
 * like one while sending. Start and finish events share LevelParameters and so describe a stage in
 * the same way.
 */
#include "game/meta/AnalyticLevelEvent.h"

#include "engine/core/Log.h"
#include "game/meta/AnalyticEvent.h"

namespace tidewell::analytic {

namespace {

// Fills "{0}" and "{1}" of `format` with the two numbers.
std::string Fill(std::string format, int32_t first, int32_t second)
{
    // Replaces the first occurrence only; a format without the slot is left as it is.
    const auto put = [&format](std::string_view slot, int32_t value) {
        const size_t at = format.find(slot);
        if (at != std::string::npos) format.replace(at, slot.size(), std::to_string(value));
    };
    // The order is harmless: a number's text has no braces, so filling the first slot cannot
    // create a second "{1}".
    put("{0}", first);
    put("{1}", second);
    return format;
}

AnalyticEvent::Parameters LevelParameters(int32_t level, int32_t stage, const std::string& formatted)
{
    return {{"level_number", AnalyticLevelEvent::LevelNumber(level, stage)}, {"level_format_number", formatted}};
}

} // namespace

int32_t AnalyticLevelEvent::LevelNumber(int32_t level, int32_t stage)
{
    // int32 arithmetic that wraps for huge levels, as the stage reward does, without undefined
    // overflow.
    const int64_t number = static_cast<int64_t>(stage) + static_cast<int64_t>(level) * 5;
    // Level 7, stage 2 gives 2 + 35 = 37. Going through uint32_t keeps the low 32 bits: level
    // 500000000, stage 0 gives 2500000000, which becomes -1794967296.
    return static_cast<int32_t>(static_cast<uint32_t>(number));
}

std::string AnalyticLevelEvent::LevelFormatNumber(int32_t level, int32_t stage)
{
    // Integer division groups the levels by five: level 4, stage 4 reads "1-5" and level 5, stage
    // 0 reads "2-1". Stage 5 reads as 1 again.
    return Fill(LEVEL_FORMAT, level / 5 + 1, stage % 5 + 1);
}

void AnalyticLevelEvent::SendStart(int32_t level, int32_t stage)
{
    AnalyticEvent::Guarded([&] {
        const std::string formatted = LevelFormatNumber(level, stage);
        engine::Log::Write("level start sended: " + formatted);
        AnalyticEvent::Report("level_start", LevelParameters(level, stage, formatted), true);
    });
}

void AnalyticLevelEvent::SendFinish(int32_t level, int32_t stage, int32_t time, bool isWin)
{
    AnalyticEvent::Guarded([&] {
        const std::string formatted = LevelFormatNumber(level, stage);
        engine::Log::Write("level finish sended: " + formatted);
        // The finish event starts from the same two parameters as the start event; time and result
        // are appended after them.
        AnalyticEvent::Parameters parameters = LevelParameters(level, stage, formatted);
        parameters.emplace_back("level_time", time);
        parameters.emplace_back("result", std::string(isWin ? "win" : "lose"));
        AnalyticEvent::Report("level_finish", parameters, true);
    });
}

void AnalyticLevelEvent::SendEndlessOver(int32_t time)
{
    AnalyticEvent::Guarded([&] {
        // Integer division cuts down to whole tens: 127 becomes 120, and 9 becomes 0.
        const int32_t rounded = time / 10 * 10;
        engine::Log::Write("endless time sent: " + std::to_string(rounded));
        AnalyticEvent::Report("endless_over", {{"time", rounded}}, false);
    });
}

void AnalyticLevelEvent::UpgradingFirstTime()
{
    AnalyticEvent::Guarded([] { AnalyticEvent::Report("upgrade_first_time", {{"upgrade", int32_t{1}}}, true); });
}

void AnalyticLevelEvent::NewGamePlus()
{
    AnalyticEvent::Guarded([] { AnalyticEvent::Report("new_game_plus", {{"new", int32_t{1}}}, true); });
}

} // namespace tidewell::analytic
