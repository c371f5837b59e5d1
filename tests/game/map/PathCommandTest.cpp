/*
 * Runs the tool's path command on a small map and on the game's own maps and compares what it
 * prints and the status it returns. SetUp writes the small map anew for each test, and Path runs
 * the command in that directory, so map names can be relative. Positions in the arguments and in
 * the output are grid cells, counted from the bottom left with the rim as row and column 0.
 */
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing_support::Lines;
using testing_support::ToolRun;

class PathCommandTest : public ::testing::Test {
protected:
    // The 7 x 3 map gives a 9 x 5 grid with its rim. The start marker is cell (1, 3), the hole (4,
    // 3) and the end marker (7, 3).
    void SetUp() override
    {
        // Map column c, row r is grid cell (c + 1, height - r).
        dir.Write("lane.tmj", testing_support::MapText({
                                                           "S..~..E",
                                                           ".......",
                                                           ".......",
                                                       })
                                  .Json());
    }
    // The arguments go in as one string without quoting, so a path that may contain spaces has to
    // be quoted by the caller.
    ToolRun Path(const std::string& args) const { return testing_support::RunTidewell(std::string("path ").append(args), dir.Path(), dir); }

    testing_support::TempDir dir;
};

} // namespace

TEST_F(PathCommandTest, PrintsTheCellsFromTheFirstToEnterToTheGoal)
{
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 4,2").Out, "2,2\n3,2\n4,2\n");
    const ToolRun flying = Path("lane.tmj --from 1,3 --to 7,3 --flying");
    EXPECT_EQ(flying.Status, 0);
    EXPECT_EQ(flying.Out, "2,3\n3,3\n4,3\n5,3\n6,3\n7,3\n") << "straight over the hole";
    const ToolRun walking = Path("lane.tmj --from 1,3 --to 7,3");
    // Only the hole's cell is ruled out, which leaves the search free to choose any detour.
    for (const std::string& line : Lines(walking.Out)) EXPECT_NE(line, "4,3") << "walkers go round the hole";
}

TEST_F(PathCommandTest, BusyCellsAndUnreachableGoalsGiveNone)
{
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 4,2 --busy 4,2").Out, "none\n");
    // Column 3 is busy in rows 1 to 3 and the rim closes rows 0 and 4, so no gap is left.
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 5,2 --busy 3,1 --busy 3,2 --busy 3,3").Out, "none\n")
        << "a wall of busy cells across the lane";
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 2,2").Out, "2,2\n1,2\n") << "next door: the goal on top of the start";
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 0,1").Out, "none\n") << "next door but in the rim, which no mob may enter";
    EXPECT_EQ(Path("lane.tmj --from 1,2 --to 0,0").Out, "none\n") << "the rim admits no mob";
    EXPECT_EQ(Path("lane.tmj --from 2,2 --to 2,2").Out, "none\n") << "already there";
}

TEST_F(PathCommandTest, RunsOnTheGameMaps)
{
    const std::filesystem::path assets(TIDEWELL_ASSETS_DIR);
    for (const auto& entry : std::filesystem::directory_iterator(assets / "maps")) {
        if (entry.path().extension() != ".tmj") continue;
        SCOPED_TRACE(entry.path().string());
        // Each map must have cell (7, 7) inside its rim, so a map with fewer than 7 columns or
        // rows fails here.
        const ToolRun run = Path(testing_support::Quote(entry.path()) + " --from 2,2 --to 7,7 --flying");
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");
        const auto lines = Lines(run.Out);
        // Calling back() on an empty list is undefined, so the test has to stop first.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "7,7") << "flying mobs reach any cell inside the rim";
    }
}

TEST_F(PathCommandTest, BadArgumentsAreOneLineAndStatusTwo)
{
    // The second string is the expected start of the message. In the third case x = 30 lies past
    // column 8, the last of 9; in the last case an option stands where the map file should be.
    const std::pair<std::string, std::string> cases[] = {
        {"lane.tmj --from 1,2", "tidewell: path needs --from X,Y and --to X,Y"},
        {"lane.tmj --from 1x2 --to 3,3", "tidewell: path: --from needs X,Y"},
        {"lane.tmj --from 1,2 --to 30,3", "tidewell: path: --to 30,3 is outside the 9 x 5 grid"},
        {"lane.tmj --from 1,2 --to 3,3 --walk", "tidewell: path: unknown argument \"--walk\""},
        {"nowhere.tmj --from 1,2 --to 3,3", "tidewell: nowhere.tmj: map: no such map file"},
        {"--from 1,2 --to 3,3", "tidewell: path needs a map file"},
    };
    for (const auto& [args, start] : cases) {
        SCOPED_TRACE(args);
        testing_support::ExpectRefused(Path(args), start);
    }
}
