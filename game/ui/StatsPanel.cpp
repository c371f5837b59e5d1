/*
 * Writes three ready-formatted strings into their labels, skipping a label that is not assigned.
 */
#include "game/ui/StatsPanel.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(StatsPanel)

void StatsPanel::Reflect(engine::Fields& f)
{
    f("_timeSpentText", _timeSpentText);
    f("_countKilledText", _countKilledText);
    f("_moneyEarnedText", _moneyEarnedText);
}

void StatsPanel::UpdateStats(const std::string& time, const std::string& count, const std::string& money)
{
    // The colour tags are part of the string, so the label must interpret rich text; the value is
    // inserted unescaped between them.
    if (_timeSpentText) _timeSpentText->SetText("Time Spent: <color=green>" + time + "</color>");
    if (_countKilledText) _countKilledText->SetText("Mobs Killed:  <color=red>" + count + "</color>");
    if (_moneyEarnedText) _moneyEarnedText->SetText("Money Earned: <color=yellow>" + money + "</color>");
}

} // namespace game
