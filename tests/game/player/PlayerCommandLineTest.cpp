/*
 * Runs the game from its command line, headless, with a JSON script of player input, and judges it
 * by its exit status, its output and the event log it writes. Scripts that name something unknown
 * must be refused before any frame runs, and a valid one must end with its tower placed.
 */
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using testing_support::Lines;
using testing_support::Quote;
using testing_support::ToolRun;

// Each test has its own temporary directory, which holds the script, the data directory and the
// event log.
class PlayerCommandLineTest : public ::testing::Test {
protected:
    ToolRun Run(const std::string& args) const
    {
        std::string line = "--headless --data-dir ";
        line += Quote(dir.Path() / "data");
        line += ' ';
        line += args;
        return testing_support::RunTidewell(line, dir.Path(), dir);
    }
    // Wraps the events in the list the script format wants and returns the file's path already
    // quoted for the command line.
    std::string Script(const std::string& events) const
    {
        return Quote(dir.Write("script.json", "{\"events\": [" + events + "]}"));
    }
    testing_support::TempDir dir;
};

} // namespace

TEST_F(PlayerCommandLineTest, AScriptNamingSomethingUnknownIsRefusedBeforeTheRun)
{
    // The number in the path is the event's index from zero: in the first case the joystick event
    // is fine and the click after it is /events/1.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"frame": 3, "joystick": [1, 0]}, {"frame": 9, "click": "NoSuchButton"})",
         "/events/1: no object named \"NoSuchButton\" with a button or toggle"},
        {R"({"frame": 4, "item": "Catapult"})", "/events/0: no item named \"Catapult\" in the tower catalogue"},
        {R"({"frame": 4, "tap": "Nowhere"})", "/events/0: no on-screen object named \"Nowhere\""},
        {R"({"frame": 4, "key": "9"})", "/events/0: unknown key \"9\""},
    };
    for (const auto& [events, problem] : cases) {
        SCOPED_TRACE(events);
        const std::string script = Script(events);
        // Thirty frames would reach all the events, so empty output means the script was checked
        // ahead of the run.
        const ToolRun run = Run("--scene LevelScene --frames 30 --input " + script);
        EXPECT_EQ(run.Status, 2);
        const auto lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1u) << run.Err;
        EXPECT_NE(lines[0].find("script.json: " + problem), std::string::npos) << lines[0];
        EXPECT_TRUE(run.Out.empty()) << "nothing ran: " << run.Out;
    }
}

TEST_F(PlayerCommandLineTest, AScriptOfKnownNamesPlaysAndPlacesItsTower)
{
    std::string events = "--events ";
    events += Quote(dir.Path() / "events.jsonl");
    const ToolRun run = Run("--scene PlayerDemo --frames 200 " + events + " --input " +
                            Script(R"({"frame": 3, "joystick": [0, 1]}, {"frame": 20, "joystick": null},)"
                                   R"({"frame": 30, "click": "VibrationToggle"}, {"frame": 40, "item": "Crossbow"})"));
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("ran 200 frames"), std::string::npos) << run.Out;
    // Read only after the run has ended, when the log is complete.
    std::ifstream in(dir.Path() / "events.jsonl");
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(all.find("\"event\":\"tower_placed\",\"item\":\"Crossbow\""), std::string::npos) << all;
}
