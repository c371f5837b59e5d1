/*
 * Runs the game as a separate process and judges whole stages by what it leaves behind: exit
 * status, console output, event log, analytics and stored progress. The scripted tests write a
 * two-level asset set, set the saved level with the progress command and feed in taps and joystick
 * moves by frame number; the autoplayer tests leave the playing to the game. The processes work in
 * the test's temporary directory, so relative names given to them are read back from there.
 */
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::Quote;
using testing_support::ReadFile;
using testing_support::StageFixture;
using testing_support::ToolRun;

// Whole stages played by the game itself, as a tester runs it from a shell.
class StageRunTest : public ::testing::Test {
protected:
    // A field with the player on the left beside the lighthouse; three grunts come out of a
    // spawner on the right, the exit below it. (The first level, not played here, has its
    // tutorial mark, as the game asks.)
    static std::string Field(bool tutorial)
    {
        // The player starts at column 1, row 2 and the exit is at column 10, row 4. The winning
        // script's walk follows from that: nine columns right and two rows down, divided by the
        // length of about 9.22, is (0.976, -0.217). Moving either one means working out the
        // script's direction and frames again.
        std::string objects = StageFixture::Lighthouse(10, 2, 4) + ", " +
                              StageFixture::Spawner(11, 10, 2, 0, "3 x templates/mobs/Grunt.json over 3");
        if (tutorial) objects += ", " + StageFixture::Tutorial(12, 5, 4, "templates/towers/Axe.json");
        return StageFixture::Map({"............", "............", ".S..........", "............", "..........E."}, objects);
    }

    // The assets path is quoted because a temporary path may hold spaces; dataDir goes in as it
    // is, so it has to be a plain name.
    ToolRun Run(const std::string& args, const std::string& dataDir)
    {
        return testing_support::RunTidewell(args + " --assets " + Quote(assets) + " --data-dir " + dataDir, dir.Path(), dir);
    }
    // Plays the field's stage (level 2, stage 1) with an input script.
    ToolRun PlayField(const std::string& events, const std::string& dataDir, int frames, const std::string& outFile)
    {
        const std::string set = "progress --data-dir " + dataDir + " set ";
        // EXPECT and not ASSERT, because googletest's fatal assertions return without a value and
        // do not compile in a function that returns one. The level has to be stored before the
        // game starts, since the game picks its stage from it.
        EXPECT_EQ(testing_support::RunTidewell(set + "CurrentLevel 1", dir.Path(), dir).Status, 0);
        dir.Write(outFile + ".input.json", "{\"events\": [" + events + "]}");
        return Run("--headless --scene LevelScene --frames " + std::to_string(frames) + " --input " + outFile +
                       ".input.json --events " + outFile,
                   dataDir);
    }
    // Returns the command's output with its line end, hence the "1\n" in the tests.
    std::string Stored(const std::string& dataDir, const std::string& key)
    {
        const ToolRun run = testing_support::RunTidewell("progress --data-dir " + dataDir + " get " + key, dir.Path(), dir);
        return run.Out;
    }
    std::string Text(const std::string& file) { return ReadFile(dir.Path() / file); }
    static bool Has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

    testing_support::TempDir dir;
    // Has to stay below dir: members are initialised in the order of their declaration, and the
    // assets are written into that directory.
    fs::path assets = StageFixture::WriteAssets(dir, {{Field(true)}, {Field(false)}});
};

// Start; stand still while the grunts come (the boomerang and the lighthouse get them by
// frame 1300); walk into the opened portal; press the next-stage control.
const std::string WIN_SCRIPT = R"({"frame": 60, "tap": "Start"},
    {"frame": 1500, "joystick": [0.976, -0.217]}, {"frame": 1700, "joystick": null},
    {"frame": 1800, "tap": "NextStageButton"})";
// The last tap comes at frame 1800; the hundred frames after it leave time for the next scene to
// open, which the win test looks for in the output.
constexpr int WIN_FRAMES = 1900;

// Start; walk over to the spawner and to and fro in front of it: walking, the player never
// throws, and the grunts wear it down.
std::string LossScript()
{
    std::string events = R"({"frame": 60, "tap": "Start"}, {"frame": 100, "joystick": [1, 0]})";
    // A pass walks 40 frames left and 40 right. The last one begins at frame 1900 and turns at
    // 1940, so the events stay in frame order ahead of the release at 2000.
    for (int frame = 220; frame + 40 < 2000; frame += 80) {
        events += ", {\"frame\": " + std::to_string(frame) + ", \"joystick\": [-1, 0.3]}";
        events += ", {\"frame\": " + std::to_string(frame + 40) + ", \"joystick\": [1, -0.3]}";
    }
    return events + R"(, {"frame": 2000, "joystick": null}, {"frame": 2100, "tap": "ContinueButton"})";
}

} // namespace

TEST_F(StageRunTest, AScriptedWinPaysAndSavesTheNextStageAndReportsIt)
{
    const ToolRun run = PlayField(WIN_SCRIPT, "data", WIN_FRAMES, "win.jsonl");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("stage 2-1: won"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("scenes: LevelScene -> LevelScene"), std::string::npos) << "again, for stage 2" << run.Out;
    EXPECT_EQ(Stored("data", "CurrentLevel"), "1\n");
    EXPECT_EQ(Stored("data", "CurrentStage"), "1\n");
    EXPECT_EQ(Stored("data", "Money"), "40\n") << "(100 + 50 x 2) / 5";

    const std::string events = Text("win.jsonl");
    // The event log counts level and stage from zero, so the stage printed as 2-1 is level 1,
    // stage 0 here.
    for (const char* e : {R"("event":"stage_start","level":1,"stage":0})", R"("event":"group_start","index":0})",
                          R"("event":"waves_end","reward":40})", R"("event":"stage_complete")"})
        EXPECT_TRUE(Has(events, e)) << e << "\n" << events;
    EXPECT_FALSE(Has(events, "stage_failed"));
    const std::string analytics = Text("data/analytics.jsonl");
    // With five stages to a level, level 1, stage 0 has the number 1 x 5 + 0 = 5.
    EXPECT_TRUE(Has(analytics, R"("event":"level_start","params":{"level_number":5,"level_format_number":"1-1"})")) << analytics;
    EXPECT_TRUE(Has(analytics, R"("event":"level_finish")")) << analytics;
    EXPECT_TRUE(Has(analytics, R"("result":"win")")) << analytics;
}

TEST_F(StageRunTest, AScriptedLossSavesTheFirstStageAndLeadsToTheHub)
{
    const ToolRun run = PlayField(LossScript(), "data", 2200, "loss.jsonl");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("stage 2-1: lost"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("scene: LevelHub"), std::string::npos) << "the continue control leads to the hub" << run.Out;
    EXPECT_EQ(Stored("data", "CurrentLevel"), "1\n");
    EXPECT_EQ(Stored("data", "CurrentStage"), "0\n");
    const std::string events = Text("loss.jsonl");
    EXPECT_TRUE(Has(events, R"("event":"player_dead")")) << events;
    EXPECT_TRUE(Has(events, R"("event":"stage_failed")")) << events;
    // The end of the waves pays and saves a win, so it must not turn up in a lost stage.
    EXPECT_FALSE(Has(events, "waves_end"));
    const std::string analytics = Text("data/analytics.jsonl");
    EXPECT_TRUE(Has(analytics, R"("result":"lose")")) << analytics;
}

TEST_F(StageRunTest, OneSeedAndOneScriptGiveTheSameEventsForAWholeStage)
{
    // The runs get a data directory apiece; sharing one, the second would begin on the stage that
    // the first had saved.
    ASSERT_EQ(PlayField(WIN_SCRIPT, "one", WIN_FRAMES, "one.jsonl").Status, 0);
    ASSERT_EQ(PlayField(WIN_SCRIPT, "two", WIN_FRAMES, "two.jsonl").Status, 0);
    const std::string first = Text("one.jsonl");
    // Two logs that stop equally early would be equal too, so the first is checked for a finished
    // stage.
    EXPECT_TRUE(Has(first, "stage_complete")) << "a whole stage";
    EXPECT_EQ(Text("two.jsonl"), first);
}

TEST_F(StageRunTest, TheAutoplayerPlaysAStageTheSameWayForOneSeed)
{
    // No assets are named, so the game plays its own stages and not the small field; a new data
    // directory starts it at stage 1-1.
    const std::string args = "--headless --scene LevelScene --autoplay --seed 4 --seconds 120 --events ";
    const ToolRun one = testing_support::RunTidewell(args + "one.jsonl --data-dir one", dir.Path(), dir);
    const ToolRun two = testing_support::RunTidewell(args + "two.jsonl --data-dir two", dir.Path(), dir);
    ASSERT_EQ(one.Status, 0) << one.Err;
    EXPECT_NE(one.Out.find("stage 1-1: won"), std::string::npos) << one.Out;
    EXPECT_EQ(Text("two.jsonl"), Text("one.jsonl"));
}

TEST_F(StageRunTest, PassiveTheAutoplayerLosesTheStage)
{
    const ToolRun run = testing_support::RunTidewell(
        "--headless --scene LevelScene --autoplay passive --seconds 120 --events passive.jsonl --data-dir data", dir.Path(), dir);
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("stage 1-1: lost"), std::string::npos) << run.Out;
    const std::string events = Text("passive.jsonl");
    EXPECT_TRUE(Has(events, R"("event":"tower_placed","item":"Crossbow")")) << "the tutorial mark's tower, to start";
    size_t placed = 0;
    // Counting stops at the failure because the log may go on after it. A matching line adds one,
    // as true converts to 1.
    for (const std::string& line : Lines(events)) {
        if (Has(line, "stage_failed")) break;
        placed += Has(line, "tower_placed");
    }
    EXPECT_EQ(placed, 1u) << "and no other";
}

// A new player's whole first level; the suite's name gives it the label "slow".
using SlowStageRunTest = StageRunTest;

// TEST_F names the suite after the word it is given, so the alias makes a suite of its own out of
// the same fixture.
TEST_F(SlowStageRunTest, TheAutoplayerWinsTheFirstLevelFromANewPlayersStore)
{
    // Neither a scene nor a seed is given: the autoplayer has to get from the game's usual start
    // into the stages, and 700 seconds have to cover all five.
    const ToolRun run = testing_support::RunTidewell("--headless --autoplay --seconds 700 --data-dir data", dir.Path(), dir);
    ASSERT_EQ(run.Status, 0) << run.Err;
    for (int stage = 1; stage <= 5; ++stage) {
        const std::string line = "stage 1-" + std::to_string(stage) + ": won";
        EXPECT_NE(run.Out.find(line), std::string::npos) << line << "\n" << run.Out;
    }
    // A lost stage can be won at a later try, so the five wins alone would not show that none was
    // lost.
    EXPECT_EQ(run.Out.find(": lost"), std::string::npos) << run.Out;
    EXPECT_EQ(Stored("data", "CurrentLevel"), "1\n") << "on to level 2";
}
