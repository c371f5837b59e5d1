/*
 * Runs the `tidewell grid` command on map files and checks its exit status, its standard output
 * and its standard error. A good map gives status 0, a line with the two sizes and one text row
 * per tile row, with a blocked rim all round. A fault gives status 2, nothing on standard output
 * and one line on standard error. The tests write their own maps into a temporary directory or
 * read those under assets, and the working directory of each run decides how relative paths
 * resolve.
 */
#include "engine/content/TiledMap.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::Quote;
using testing_support::ToolRun;

// Runs `tidewell grid ARGS` in a directory, as a level designer would from a shell.
class GridCommandTest : public ::testing::Test {
protected:
    // The arguments are appended as they stand, so one string can carry several arguments or none.
    // A path that might hold spaces has to go through Quote first.
    ToolRun Grid(const std::string& args, const fs::path& cwd) const
    {
        return testing_support::RunTidewell(std::string("grid ").append(args), cwd, dir);
    }

    testing_support::TempDir dir;
};

} // namespace

TEST_F(GridCommandTest, EveryMapInAssetsPrintsItsGrid)
{
    // Counted so that the check after the loop fails if the directory holds too few maps; with no
    // maps at all the loop body would test nothing.
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(TIDEWELL_ASSETS_DIR) / "maps")) {
        if (entry.path().extension() != ".tmj") continue;
        SCOPED_TRACE(entry.path().string());
        ++maps;
        // The expected size comes from the engine's own reader. The tool runs in another working
        // directory than this test, so the path must mean the same from both, as an absolute one
        // does.
        const engine::TiledMap map = engine::TiledMap::ReadFile(entry.path(), entry.path().string());
        const ToolRun run = Grid(Quote(entry.path()), dir.Path());
        EXPECT_EQ(run.Status, 0);
        EXPECT_EQ(run.Err, "");

        // The map's tiles and a blocked rim around them.
        const int countX = map.Width + 2;
        const int countZ = map.Height + 2;
        const std::vector<std::string> lines = Lines(run.Out);
        // One size line plus one line per row: a map 3 tiles high gives 5 rows and so 6 lines.
        // This is an ASSERT because the lines are indexed below.
        ASSERT_EQ(lines.size(), static_cast<size_t>(countZ) + 1);
        EXPECT_EQ(lines[0], std::to_string(countX) + " " + std::to_string(countZ));
        EXPECT_EQ(lines[1], std::string(static_cast<size_t>(countX), '#'));
        EXPECT_EQ(lines.back(), std::string(static_cast<size_t>(countX), '#'));
        size_t open = 0;
        for (size_t i = 1; i < lines.size(); ++i) {
            // Checked before front() and back(), which are undefined on an empty string.
            ASSERT_EQ(lines[i].size(), static_cast<size_t>(countX)) << "row " << i;
            EXPECT_EQ(lines[i].find_first_not_of("#.~"), std::string::npos) << lines[i];
            EXPECT_EQ(lines[i].front(), '#');
            EXPECT_EQ(lines[i].back(), '#');
            for (const char c : lines[i]) open += c == '.';
        }
        // The rim counts towards the total, so very small maps could not pass: 4 x 3 tiles give 6
        // x 5 = 30 cells, and the 12 inside can't exceed 15.
        EXPECT_GT(open, static_cast<size_t>(countX * countZ) / 2) << "mostly open ground";
    }
    EXPECT_GE(maps, 6);
}

TEST_F(GridCommandTest, PrintsRowsFromTheTopOfTheMapDown)
{
    // The rows differ from each other and from their mirror images, so a flipped or swapped axis
    // would show.
    dir.Write("drafts/small.tmj", testing_support::MapText({
                                                               "..~.",
                                                               ".#..",
                                                               "S..E",
                                                           })
                                      .Json());
    const ToolRun run = Grid("drafts/small.tmj", dir.Path());
    EXPECT_EQ(run.Status, 0);
    // 4 x 3 tiles become 6 x 5 with the rim. Holes stay '~', while the start and end markers are
    // not drawn and print as open ground.
    EXPECT_EQ(run.Out, "6 5\n"
                       "######\n"
                       "#..~.#\n"
                       "#.#..#\n"
                       "#....#\n"
                       "######\n");
}

TEST_F(GridCommandTest, TakesFilePathsAndPathsUnderAssets)
{
    const fs::path assets(TIDEWELL_ASSETS_DIR);
    const ToolRun absolute = Grid(Quote(assets / "maps" / "Level1-1.tmj"), dir.Path());
    // Without this stop, runs that all failed with empty output would compare as equal below.
    ASSERT_EQ(absolute.Status, 0);
    EXPECT_EQ(Grid("maps/Level1-1.tmj", dir.Path()).Out, absolute.Out);                  // under assets/
    EXPECT_EQ(Grid("assets/maps/Level1-1.tmj", assets.parent_path()).Out, absolute.Out); // from the checkout
    EXPECT_EQ(Grid("--assets " + Quote(assets) + " maps/Level1-1.tmj", dir.Path()).Out, absolute.Out);
}

TEST_F(GridCommandTest, FaultsAreOneLineOnStderrAndStatusTwo)
{
    std::string shortData = testing_support::MapText({"...", "..."}).Json();
    // The search text is 13 characters long. Dropping one of the six values leaves 5 tiles for a 3
    // x 2 layer.
    shortData.replace(shortData.find("[1,1,1,1,1,1]"), 13, "[1,1,1,1,1]");
    dir.Write("short.tmj", shortData);
    dir.Write("spawner.tmj",
              testing_support::MapText({"...", "..."})
                  .WithObjects(R"({"id": 7, "name": "spawn", "type": "spwner", "point": true, "x": 8, "y": 8})")
                  .Json());
    dir.Write("broken.tmj", "{\"orientation\": ");
    dir.Write("nostart.tmj", testing_support::MapText({"...", "..E"}).Json());
    dir.Write("empty.tmj", "");
    std::filesystem::create_directories(dir.Path() / "folder.tmj");
    // Opening a FIFO for reading normally blocks until a writer appears, so the tool has to look
    // at the file type first or this test would hang.
    ASSERT_EQ(mkfifo((dir.Path() / "pipe.tmj").c_str(), 0600), 0);

    struct Case {
        std::string Args;
        std::string Start; // of the stderr line
    };
    // Messages repeat the path as it was typed. /dev/zero never reaches an end, so it too must be
    // turned down before it is read.
    const std::vector<Case> cases = {
        {"short.tmj", "tidewell: short.tmj: layer \"ground\": data has 5 tiles, expected 6"},
        {"spawner.tmj", "tidewell: spawner.tmj: object 7 (\"spawn\"): unknown marker class \"spwner\""},
        {"broken.tmj", "tidewell: broken.tmj: map: not valid JSON"},
        {"nostart.tmj", "tidewell: nostart.tmj: map: no \"start\" marker"},
        {"missing.tmj", "tidewell: missing.tmj: map: no such map file"},
        {"empty.tmj", "tidewell: empty.tmj: map: the map file is empty"},
        {"folder.tmj", "tidewell: folder.tmj: map: is a directory, not a regular file"},
        {"pipe.tmj", "tidewell: pipe.tmj: map: is a named pipe (FIFO), not a regular file"},
        {"/dev/zero", "tidewell: /dev/zero: map: is a character device, not a regular file"},
        {"../../../etc/passwd.tmj", "tidewell: ../../../etc/passwd.tmj: map: no such map file"},
        {"", "tidewell: grid needs a map file"},
        {"short.tmj spawner.tmj", "tidewell: grid takes one map file"},
        {"--fast short.tmj", "tidewell: grid: unknown option --fast"},
        {"--assets", "tidewell: grid: --assets needs a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args);
        const ToolRun run = Grid(c.Args, dir.Path());
        EXPECT_EQ(run.Status, 2);
        EXPECT_EQ(run.Out, "");
        const std::vector<std::string> lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1u) << run.Err;
        // rfind with position 0 can match only at the start, so this tests the prefix and leaves
        // the rest of the line free.
        EXPECT_EQ(lines[0].rfind(c.Start, 0), 0u) << lines[0];
    }
}
