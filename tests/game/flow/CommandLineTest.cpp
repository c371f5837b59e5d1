#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using testing_support::Lines;
using testing_support::Quote;
using testing_support::ToolRun;

class CommandLineTest : public ::testing::Test {
protected:
    ToolRun Run(const std::string& args) const { return testing_support::RunTidewell(args, dir.Path(), dir); }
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
    const std::pair<std::string, std::string> cases[] = {
        {"--headless --speed 3", "tidewell: unknown option \"--speed\""},
        {"--headless --seconds abc", "tidewell: --seconds needs a number"},
        {"--headless --frames -4", "tidewell: --frames needs a whole number"},
        {"--headless --frames 3 --seconds 2", "tidewell: give --seconds or --frames, not both"},
        {"--headless --seed", "tidewell: --seed needs a value"},
        {"--headless --scene Nowhere --frames 1", "tidewell: scenes/Nowhere.json"},
    };
    for (const auto& [args, start] : cases) {
        SCOPED_TRACE(args);
        std::string line = "--data-dir ";
        line += Quote(dir.Path() / "data");
        line += ' ';
        line += args;
        const ToolRun run = Run(line);
        EXPECT_EQ(run.Status, 2);
        const auto lines = Lines(run.Err);
        ASSERT_EQ(lines.size(), 1u) << run.Err;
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
        std::ifstream in(scene);
        text.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = text.find("\"Distance\"");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 10, "\"Distanse\"");
    std::ofstream(scene) << text;

    std::string args = "--headless --frames 10 --assets ";
    args += Quote(dir.Path() / "assets");
    args += " --data-dir ";
    args += Quote(dir.Path() / "data");
    const ToolRun run = Run(args);
    EXPECT_EQ(run.Status, 2);
    const auto lines = Lines(run.Err);
    ASSERT_EQ(lines.size(), 1u) << run.Err;
    EXPECT_NE(lines[0].find("scenes/EndlessLevelScene.json: /objects/1/overrides/0/fields/Distanse: unknown field"),
              std::string::npos)
        << lines[0];
    EXPECT_FALSE(fs::exists(dir.Path() / "data" / "progress.db")) << "nothing is written";
}
