/*
 * Runs the tool's balance command and checks the table it prints and the arguments it refuses.
 * Rows verifies the header and splits the table into cells, and Number turns a cell into a figure.
 * Many checks are limits rather than exact values, which leaves room for tuning the game as long
 * as the outcome holds.
 */
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using testing_support::Lines;
using testing_support::RunTidewell;
using testing_support::TempDir;
using testing_support::ToolRun;

// The cells of a markdown table row, without the outer bars.
std::vector<std::string> Cells(const std::string& row)
{
    // For "| 1-1 | 2/2 |" the first getline takes the empty text before the first bar and drops
    // it. The cell " 1-1 " then starts at 1 and ends at 3, so 3 characters are kept. Blank cells
    // are skipped rather than kept empty, so a row with one comes out shorter.
    std::vector<std::string> cells;
    std::istringstream in(row);
    std::string cell;
    std::getline(in, cell, '|');
    while (std::getline(in, cell, '|')) {
        const size_t first = cell.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        cells.push_back(cell.substr(first, cell.find_last_not_of(' ') - first + 1));
    }
    return cells;
}

double Number(const std::string& cell)
{
    // stod stops at the first character that is not part of a number, so "100%" reads as 100. A
    // cell that does not start with a number throws.
    return std::stod(cell);
}

// The table's rows after its header, one per stage.
std::vector<std::vector<std::string>> Rows(const ToolRun& run)
{
    const std::vector<std::string> lines = Lines(run.Out);
    // An ASSERT cannot be used in a function that returns a value, so the size is expected first
    // and then tested again to return before lines[0] is read.
    EXPECT_GE(lines.size(), 2u) << run.Out;
    if (lines.size() < 2) return {};
    EXPECT_EQ(lines[0], "| stage | wins | seconds | health | essential | mobs | towers | money |");
    std::vector<std::vector<std::string>> rows;
    // Starts at 2 to step over the header and the line below it, and ends at the first blank line,
    // so text after the table is not taken for a stage.
    for (size_t i = 2; i < lines.size() && !lines[i].empty(); ++i) rows.push_back(Cells(lines[i]));
    return rows;
}

} // namespace

TEST(BalanceCommand, TheAutoplayerWinsTheFirstStagesAndEachRowHoldsItsRunsFigures)
{
    TempDir scratch;
    const ToolRun run = RunTidewell("balance --seeds 2 --stages 1-1,1-2 --jobs 3", scratch.Path(), scratch);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto rows = Rows(run);
    ASSERT_EQ(rows.size(), 2u) << run.Out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        ASSERT_EQ(row.size(), 8u) << run.Out;
        // Rows must come in the order the stages were asked for, even with three jobs: row 0 is
        // 1-1 and row 1 is 1-2.
        EXPECT_EQ(row[0], "1-" + std::to_string(i + 1));
        EXPECT_EQ(row[1], "2/2") << "the autoplayer wins the first level's stages";
        EXPECT_GT(Number(row[2]), 20.0) << "seconds of play, not of wall time";
        EXPECT_GT(Number(row[3]), 0.0) << "a winner has health left";
        EXPECT_LE(Number(row[3]), 100.0);
        EXPECT_EQ(row[4], "100%") << "the first level's lighthouses are not reached";
        EXPECT_GE(Number(row[5]), 5.0) << "every mob of the stage destroyed";
        EXPECT_GE(Number(row[6]), 1.0) << "at least the tutorial mark's tower";
        EXPECT_GT(Number(row[7]), 0.0) << "the reward at least";
    }
    // Two seeds for each of two stages make the 4 runs.
    EXPECT_NE(run.Out.find("4 runs (pass 0, money 0, autoplay full)"), std::string::npos) << run.Out;
}

TEST(BalanceCommand, ThePassivePlayerLosesALaterStageWithNothingLeft)
{
    TempDir scratch;
    const ToolRun run = RunTidewell("balance --seeds 2 --stages 2-1 --autoplay passive", scratch.Path(), scratch);
    ASSERT_EQ(run.Status, 0) << run.Err;
    const auto rows = Rows(run);
    ASSERT_EQ(rows.size(), 1u) << run.Out;
    EXPECT_EQ(rows[0][1], "0/2");
    // A loss can come from either side, so the smaller of health and essential has to be 0,
    // whichever it is.
    EXPECT_EQ(std::min(Number(rows[0][3]), Number(rows[0][4])), 0.0) << "the player or an essential is gone";
    EXPECT_EQ(rows[0][6], "0") << "the passive player places nothing after the first level";
}

TEST(BalanceCommand, BadArgumentsAreRefusedBeforeAnyRun)
{
    TempDir scratch;
    // Covers a count below the minimum, a level and a stage that do not exist, an unknown player
    // kind, a flag without its value and a value that is no number.
    for (const char* args : {"--seeds 0", "--stages 99-1", "--stages 1-9", "--autoplay lazy", "--pass", "--jobs x"}) {
        SCOPED_TRACE(args);
        testing_support::ExpectRefused(RunTidewell(std::string("balance ") + args, scratch.Path(), scratch), "tidewell: ");
    }
}

TEST(BalanceCommand, MoneyGivenToTheStoreIsSpentOnUpgradesAndNotCountedAsEarned)
{
    TempDir scratch;
    const ToolRun given = RunTidewell("balance --seeds 1 --stages 1-1 --money 5000", scratch.Path(), scratch);
    ASSERT_EQ(given.Status, 0) << given.Err;
    const auto rows = Rows(given);
    ASSERT_EQ(rows.size(), 1u) << given.Out;
    EXPECT_EQ(rows[0][1], "1/1");
    EXPECT_GT(Number(rows[0][7]), 0.0);
    // With 5000 given at the start, a figure that included the gift could not stay below 1000
    // unless most of it had been spent.
    EXPECT_LT(Number(rows[0][7]), 1000.0) << "the stage's own earnings only";
    EXPECT_NE(given.Out.find("1 runs (pass 0, money 5000, autoplay full)"), std::string::npos) << given.Out;
}
