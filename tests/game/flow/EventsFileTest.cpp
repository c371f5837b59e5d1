/*
 * Runs the built program as a separate process and judges it by its exit status, its output and
 * the events file it leaves. Play assembles one command line with a fixed scene, length and seed,
 * so two calls differ only in the file names, the extra options and who plays. The tests check
 * that equal input gives byte-equal files, and how a run behaves when the file cannot be opened or
 * filled.
 */
#include "tests/support/StageScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::Lines;
using testing_support::Quote;
using testing_support::ToolRun;

// Runs the game headless with --events, as a tester would from a shell.
class EventsFileTest : public ::testing::Test {
protected:
    // A stage with its spawners running.
    // `input`: who plays, the autoplayer or an input script ("--input FILE").
    ToolRun Play(const std::string& events, const std::string& dataDir, const std::string& more = "",
                 const std::string& input = "--autoplay") const
    {
        // Relative paths, such as those of the data directory and the events file, are resolved
        // from the temporary directory, which is passed as the working directory.
        std::string args = "--headless --scene StageScene --seconds 40 --seed 5 " + input + " --assets ";
        args += Quote(assets);
        args += " --data-dir ";
        args += dataDir;
        args += " --events ";
        args += events;
        args += ' ';
        args += more;
        return testing_support::RunTidewell(args, dir.Path(), dir);
    }

    // Must stay above `assets`, whose initializer uses it.
    testing_support::TempDir dir;
    std::filesystem::path assets = testing_support::AssetsWithStageScene(dir);
};

} // namespace

TEST_F(EventsFileTest, OneSeedGivesTheSameFileEveryRunWithAJsonObjectPerLine)
{
    // Separate data directories, so the second run cannot pick up progress saved by the first.
    const ToolRun first = Play("first.jsonl", "data1");
    ASSERT_EQ(first.Status, 0) << first.Err;
    const ToolRun second = Play("second.jsonl", "data2");
    ASSERT_EQ(second.Status, 0) << second.Err;
    const std::string text = ReadFile(dir.Path() / "first.jsonl");
    EXPECT_EQ(ReadFile(dir.Path() / "second.jsonl"), text);

    // {"frame":N,"event":"name"} and then fields: numbers, texts or cells.
    const std::regex line(R"re(\{"frame":(\d+),"event":"[a-z_]+"(,"[a-z]+":(-?[0-9.e+-]+|null|"[^"\\]*"|\[-?\d+,-?\d+\]))*\})re");
    // Below any frame number, so an event in frame 0 passes. Equal frames are allowed as well,
    // since several events can fall into one frame.
    long long previous = -1;
    int spawned = 0;
    for (const std::string& l : Lines(text)) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(l, m, line)) << l;
        const long long frame = std::stoll(m[1].str());
        EXPECT_GE(frame, previous) << "in the order they happened";
        previous = frame;
        spawned += l.find("\"event\":\"mob_spawned\"") != std::string::npos;
    }
    EXPECT_GE(spawned, 4) << text;
}

TEST_F(EventsFileTest, AFileThatCannotBeWrittenStopsTheRunBeforeItStarts)
{
    // Nothing on stdout: no scene was loaded.
    testing_support::ExpectRefused(Play("missing/events.jsonl", "data"), "tidewell: cannot write the events file missing/events.jsonl: ");
    EXPECT_FALSE(fs::exists(dir.Path() / "data")) << "nothing was stored";
}

TEST_F(EventsFileTest, EventsLostOnTheWayMakeTheRunFail)
{
    // /dev/full is a Linux device that can be opened but fails every write with "no space left",
    // so the run starts normally and loses its events later.
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    const ToolRun run = Play("/dev/full", "data");
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "tidewell: could not write every event to /dev/full\n");
    EXPECT_NE(run.Out.find("tidewell: ran"), std::string::npos) << "the run itself went on";
}

TEST_F(EventsFileTest, RunAfterRunTheSameSeedAndScriptGiveTheSameBytes)
{
    // 3 runs of each here; scripts/reliability.sh --determinism 20 runs 20 in a row.
    const char* setting = std::getenv("TIDEWELL_DETERMINISM_RUNS");
    // At least two runs, because a single one has nothing to be compared with. A setting of "20"
    // gives 20; "1", or text that atoi reads as 0, gives 2.
    const int runs = setting ? std::max(2, std::atoi(setting)) : 3;
    // The autoplayer, and a script that walks the player about and taps the screen.
    dir.Write("walk.json", R"({"events": [{"frame": 30, "joystick": [1, 0]}, {"frame": 200, "joystick": [0, -1]},
        {"frame": 420, "tap": [640, 360]}, {"frame": 600, "joystick": [-0.5, 0.5]}, {"frame": 900, "joystick": null},
        {"frame": 1400, "joystick": [0, 1]}]})");
    const std::pair<const char*, std::string> inputs[] = {
        {"autoplay", "--autoplay"},
        {"input script", "--input " + Quote(dir.Path() / "walk.json")},
    };
    for (const auto& [name, input] : inputs) {
        SCOPED_TRACE(name);
        std::string first;
        for (int run = 0; run < runs; ++run) {
            const std::string file = "run" + std::to_string(run) + ".jsonl";
            const ToolRun played = Play(file, "data" + std::to_string(run), "", input);
            ASSERT_EQ(played.Status, 0) << played.Err;
            const std::string text = ReadFile(dir.Path() / file);
            if (run == 0) {
                first = text;
                // Guards against a hollow success: empty files would be equal too.
                EXPECT_GE(Lines(text).size(), 4u) << "a run with events to compare";
            } else {
                ASSERT_EQ(text, first) << "run " << run << " differs from the first";
            }
        }
    }
}
