/*
 * Runs the game's command-line tool with good and bad flags, data files and input scripts, then
 * checks its status, its output and what it left on disk. The tests share one pattern: build the
 * argument string with quoted paths, point the progress at a folder inside a temporary directory,
 * run, and compare. A refusal is expected as one line on stderr with a given start, and in most
 * tests the data folder must not even exist afterwards. Tests that need broken assets edit a copy,
 * so the shipped ones stay as they are.
 */
#include "tests/support/StageScene.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::Quote;
using testing_support::ToolRun;

// The temporary directory serves as the place for output, scripts and progress. It belongs to one
// test, so a missing "data" folder proves that this test's own runs stored nothing.
class CommandLineTest : public ::testing::Test {
protected:
    ToolRun Run(const std::string& args, const std::string& environment = "") const
    {
        // The optional environment text carries a command such as "env -u DISPLAY" or "timeout -s
        // KILL 20" that the tool is to run under.
        return testing_support::RunTidewell(args, dir.Path(), dir, environment);
    }
    // The flags that keep a run's progress in the test's own directory.
    std::string DataDir() const
    {
        std::string flag = "--data-dir ";
        flag += Quote(dir.Path() / "data");
        return flag;
    }
    // Expects the run refused with one line on stderr that starts with `start`, nothing stored.
    void ExpectRefusedBeforeTheRun(const ToolRun& run, const std::string& start) const
    {
        testing_support::ExpectRefused(run, start);
        // Looks for the folder and not just the database in it, so creating the folder early would
        // fail too. It holds only while no earlier run in the same test has succeeded with this
        // folder.
        EXPECT_FALSE(fs::exists(dir.Path() / "data")) << "nothing is written";
    }
    testing_support::TempDir dir;
};

} // namespace

TEST_F(CommandLineTest, HeadlessRunReportsItsScenesAndStoresProgress)
{
    std::string args = "--headless --frames 3 --data-dir ";
    args += Quote(dir.Path() / "data");
    const ToolRun run = Run(args);
    EXPECT_EQ(run.Status, 0) << run.Err;
    EXPECT_NE(run.Out.find("scene: Boot"), std::string::npos);
    EXPECT_NE(run.Out.find("scene: LevelHub"), std::string::npos) << "the boot scene goes to the hub";
    EXPECT_TRUE(fs::exists(dir.Path() / "data" / "progress.db"));
}

TEST_F(CommandLineTest, BadFlagsAreOneLineAndStatusTwo)
{
    // Each pair gives the arguments and the start of the expected line. The texts are prefixes, so
    // the wording after them may change freely.
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --turbo 3", "tidewell: unknown option \"--turbo\""},
        {"--headless --speed 3", "tidewell: --speed is for the window"},
        {"--speed 4", "tidewell: --speed needs a whole number"},
        {"--headless --seconds abc", "tidewell: --seconds needs a number"},
        {"--headless --frames -4", "tidewell: --frames needs a whole number"},
        {"--headless --frames 3 --seconds 2", "tidewell: give --seconds or --frames, not both"},
        {"--headless --seed", "tidewell: --seed needs a value"},
        {"--headless --scene Nowhere --frames 1", "tidewell: scenes/Nowhere.json"},
    };
    for (const auto& [args, start] : cases) {
        SCOPED_TRACE(args);
        // The data flag goes in front so that a case can end the line: in "--headless --seed"
        // nothing follows that could be taken as the missing value.
        std::string line = "--data-dir ";
        line += Quote(dir.Path() / "data");
        line += ' ';
        line += args;
        const ToolRun run = Run(line);
        EXPECT_EQ(run.Status, 2);
        const auto lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1u) << run.Err;
        // rfind with position 0 can match only at the very start, so this tests for a prefix
        // without searching the whole line.
        EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
    }
}

TEST_F(CommandLineTest, BadDataFileStopsTheRunBeforeAnythingIsStored)
{
    // A copy of the game's assets with one scene broken deep inside.
    fs::copy(TIDEWELL_ASSETS_DIR, dir.Path() / "assets", fs::copy_options::recursive);
    const fs::path scene = dir.Path() / "assets" / "scenes" / "EndlessLevelScene.json";
    std::string text;
    {
        // The inner block closes the file before it is opened again for writing below.
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find("\"_moneyForSecond\"");
    ASSERT_NE(at, std::string::npos);
    // 17 is the length of the name with both its quotes. Dropping the last letter leaves valid
    // JSON, so the complaint has to come from checking the field names and not from the parser.
    text.replace(at, 17, "\"_moneyForSecon\"");
    // The temporary stream is flushed and closed at the end of this statement, so the tool sees
    // the whole file.
    std::ofstream(scene) << text;

    std::string args = "--headless --frames 10 --assets ";
    args += Quote(dir.Path() / "assets");
    args += " --data-dir ";
    args += Quote(dir.Path() / "data");
    const ToolRun run = Run(args);
    EXPECT_EQ(run.Status, 2);
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 1u) << run.Err;
    // The message must lead to the exact place: the path names the object, the component and the
    // field by position and name.
    EXPECT_NE(lines[0].find("scenes/EndlessLevelScene.json: /objects/17/components/0/fields/_moneyForSecon: unknown field"),
              std::string::npos)
        << lines[0];
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "progress.db")) << "nothing is written";
}

TEST_F(CommandLineTest, SpawnerWavesTheGameCannotPlayAreRefusedAtSceneLoad)
{
    const fs::path assets = testing_support::CopyAssets(dir);
    // Each wave is written as the second one behind a valid first wave, which is why the expected
    // messages point at _waves/1. The counts fall on either side of the range 0 to 1000.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"WaveDuration": 4, "CountMobs": 2})", "object \"Spawners/Spawner\", MobCreator _waves/1: no mob template"},
        {R"({"WaveDuration": 4, "CountMobs": -2, "MobPrefab": "templates/mobs/Grunt.json"})",
         "/objects/0/children/0/components/0/fields/_waves/1/CountMobs: must be 0 to 1000, not -2"},
        {R"({"WaveDuration": 4, "CountMobs": 100000, "MobPrefab": "templates/mobs/Grunt.json"})",
         "/objects/0/children/0/components/0/fields/_waves/1/CountMobs: must be 0 to 1000, not 100000"},
    };
    for (const auto& [wave, message] : cases) {
        SCOPED_TRACE(wave);
        // The scene is built around the wave from the case and written over the one before, so
        // each run loads a scene with a single fault.
        std::ofstream(assets / "scenes" / "Waves.json")
            << R"({"objects": [{"name": "Spawners", "children": [{"name": "Spawner", "components": [
                   {"type": "MobCreator", "fields": {"_waves": [
                       {"WaveDuration": 4, "CountMobs": 1, "MobPrefab": "templates/mobs/Grunt.json"}, )"
            << wave << "]}}]}]}]}";
        std::string args = "--headless --frames 10 --scene Waves --assets ";
        args += Quote(assets);
        ExpectRefusedBeforeTheRun(Run(args + " " + DataDir()), "tidewell: scenes/Waves.json: " + message);
    }
}

TEST_F(CommandLineTest, InputScriptClickingANameNoSceneHasIsRefusedBeforeTheRun)
{
    // The first click is spelled correctly and the second lacks a letter, so the message has to
    // name /events/1 and not simply the first event.
    dir.Write("script.json", R"({"events": [{"frame": 2, "click": "VibrationToggle"}, {"frame": 3, "click": "VibrationTogle"}]})");
    std::string args = "--headless --frames 10 --input ";
    args += Quote(dir.Path() / "script.json");
    ExpectRefusedBeforeTheRun(Run(args + " " + DataDir()),
                              "tidewell: " + (dir.Path() / "script.json").string() +
                                  ": /events/1: no object named \"VibrationTogle\" with a button or toggle in the "
                                  "game's scenes");
    // The same script without the misspelled click must run. This comes last because a successful
    // run may create the data folder that the refusal check expects to be absent.
    dir.Write("script.json", R"({"events": [{"frame": 2, "click": "VibrationToggle"}]})");
    EXPECT_EQ(Run(args + " " + DataDir()).Status, 0) << "a name of the HUD's template";
}

TEST_F(CommandLineTest, AnInputScriptMustBeARegularFileAndIsReadNoFurtherThanItsCap)
{
#if defined(__SANITIZE_ADDRESS__)
    const std::string BOUNDED = "timeout -s KILL 20"; // the sanitizer reserves more address space than any cap
#else
    // Two limits guard the test machine: about 4 GB of address space stops a reader that keeps
    // storing /dev/zero, and the 20 second kill ends one that waits on the pipe.
    const std::string BOUNDED = "prlimit --as=4000000000 timeout -s KILL 20";
#endif
    dir.Write("empty.json", "");
    fs::create_directories(dir.Path() / "folder");
    const fs::path pipe = dir.Path() / "pipe";
    // Opening a FIFO for reading normally blocks until a writer appears, so the tool has to look
    // at the file type before it opens the path in the usual way.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<fs::path, std::string> cases[] = {
        {"/dev/zero", "is a character device, not a regular file"},         // never ends
        {pipe, "is a named pipe (FIFO), not a regular file"},               // no writer ever comes
        {dir.Path() / "folder", "is a directory, not a regular file"},
        {dir.Path() / "empty.json", "the input script is empty"},
        {dir.Path() / "missing.json", "no such input script"},
    };
    for (const auto& [file, problem] : cases) {
        SCOPED_TRACE(file.string());
        std::string args = "--headless --frames 2 --input ";
        args += Quote(file);
        // Bounded however the reader behaves: a reader that waits or reads on is killed.
        ExpectRefusedBeforeTheRun(Run(args + " " + DataDir(), BOUNDED), "tidewell: " + file.string() + ": /: " + problem);
    }
}

TEST_F(CommandLineTest, RunsThatCannotDoWhatTheyAskEndWithOneLineAndStatusTwo)
{
    // No display and no --headless: not an invisible window that claims to be one.
    ExpectRefusedBeforeTheRun(Run("--frames 2 " + DataDir(), "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"),
                              "tidewell: ");
    // A headless run draws nothing, so it has no picture to write.
    std::string shot = "--headless --frames 2 --screenshot ";
    // The picture goes outside the data folder, so it needs its own check below that it was not
    // written.
    shot += Quote(dir.Path() / "shot.png");
    ExpectRefusedBeforeTheRun(Run(shot + " " + DataDir()), "tidewell: --screenshot");
    EXPECT_FALSE(fs::exists(dir.Path() / "shot.png"));
}

TEST_F(CommandLineTest, DataFilesAndWhatTheyListAreCheckedBeforeTheRunEvenWhenNoSceneUsesThem)
{
    // Each case changes one file of a copy of the assets, as a careless edit would.
    struct Case {
        const char* Name;
        const char* File;
        std::string From, To;
        std::string Message;
    };
    // Each case swaps one piece of text in one file and names the message expected. The animation
    // typo is reported through the map, the object and the wave that lead to it, while the other
    // cases name the edited file itself.
    const Case cases[] = {
        {"a stage path that leaves assets/", "data/LevelData.json", "\"maps/Level1-2.tmj\"", "\"../maps/Level1-2.tmj\"",
         "data/LevelData.json: /fields/_levels/0/_stagesPrefabs/1: asset path \"../maps/Level1-2.tmj\" leaves assets/"},
        {"a typo in an animation a stage's mob uses", "anim/MobIdle.json", "\"loop\"", "\"lop\"",
         "maps/Level1-1.tmj: object 3 (\"Spawner3\"): wave 1 (\"3 x templates/mobs/Grunt.json over 9\"): "
         "anim/MobIdle.json: /fields/lop: unknown field \"lop\""},
        {"the tuning out of range", "data/GameProperties.json", "\"_gemSpawnChance\": 20", "\"_gemSpawnChance\": 2000",
         "data/GameProperties.json: /fields/_gemSpawnChance: must be 0 to 100, not 2000"},
        {"a game configuration without its tuning", "templates/Systems.json",
         R"({"type": "GameConfig", "fields": {"_properties": "data/GameProperties.json"}})", R"({"type": "GameConfig"})",
         "templates/Systems.json: /root/components/0/fields/_properties: required: the path of a GameProperties file"},
        {"a pool of half a billion", "templates/Pools.json", "\"count\": 30", "\"count\": 536870912",
         "templates/Pools.json: /root/components/0/fields/count: must be 0 to 1024, not 536870912"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new copy for each case keeps one edit from reaching the next. The data folder stays in
        // the fixture's directory and is shared, which works because no case may create it.
        testing_support::TempDir copy;
        const fs::path assets = testing_support::CopyAssets(copy);
        std::string text = testing_support::ReadFile(assets / c.File);
        const size_t at = text.find(c.From);
        // Stops when the text to replace is gone from the shipped file. Without this the replace
        // would be given npos and throw, and the message would not say which case is out of date.
        ASSERT_NE(at, std::string::npos) << c.File << " no longer has " << c.From;
        // Only the first match is replaced, so From has to be specific enough to hit the intended
        // place first.
        text.replace(at, c.From.size(), c.To);
        std::ofstream(assets / c.File, std::ios::binary | std::ios::trunc) << text;
        std::string args = "--headless --frames 10 --assets ";
        args += Quote(assets);
        ExpectRefusedBeforeTheRun(Run(args + " " + DataDir()), "tidewell: " + c.Message);
    }
}
