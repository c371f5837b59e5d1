/*
 * Starts the built game binary through the shell and judges it from outside: by its exit status,
 * its printed output and the files it leaves. Each test gets its own temporary directory, which
 * serves as the game's data directory and also holds the screenshot or the copied assets. Run
 * builds the command line and collects the results for the tests.
 */
#include "engine/client/gl/ImageCodec.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

using namespace engine::gl;
namespace fs = std::filesystem;

namespace {

// The game program itself, windowed, as the screenshots and scripts/play.sh run it.
class ClientProgramTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two random numbers in the name keep test processes that run at the same time out of each
        // other's directories.
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tidewell-client-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
    }
    void TearDown() override
    {
        // The error-code overload reports a failed clean-up in `ec` instead of throwing, so it
        // does not fail the test.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // Runs the program (after an optional `env ...` prefix); returns its exit status, and
    // what it printed in `output`.
    int Run(const std::string& arguments, std::string& output, const std::string& environment = "") const
    {
        output.clear();
        // `environment` comes first, so an `env` prefix applies to the game alone; 2>&1 sends
        // error messages into the pipe too, as popen captures only standard output.
        const std::string command =
            environment + " '" + TIDEWELL_BINARY + "' --data-dir '" + _dir.string() + "' " + arguments + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 512> buffer;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
        const int status = pclose(pipe);
        // A child ended by a signal has no exit status; -1 equals none of the statuses the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path _dir;
};

TEST_F(ClientProgramTest, ScreenshotOfTheLevelAtTheAskedSize)
{
    const fs::path shot = _dir / "level.png";
    std::string output;
    ASSERT_EQ(Run("--scene LevelScene --frames 5 --size 400x225 --stats --screenshot '" + shot.string() + "'", output),
              0)
        << output;
    ImagePixels image;
    std::string error;
    ASSERT_TRUE(ImageCodec::DecodeFile(shot, false, image, error)) << error;
    EXPECT_EQ(image.Width, 400);
    EXPECT_EQ(image.Height, 225);
    EXPECT_EQ(image.At(200, 112) & 0xFF, 0xFFu); // opaque
    EXPECT_NE(output.find("ran 5 frames"), std::string::npos) << output;
    EXPECT_NE(output.find("stats: frame median"), std::string::npos) << output;
    EXPECT_NE(output.find("stats: physics step"), std::string::npos) << output;
}

TEST_F(ClientProgramTest, SaysItHasAClientAndFailsWithOneLine)
{
    std::string output;
    EXPECT_EQ(Run("--has-client", output), 0) << output;
    // /dev/null is not a directory, so no file can be created beneath it.
    EXPECT_EQ(Run("--frames 2 --screenshot /dev/null/shot.png", output), 2) << output;
    EXPECT_NE(output.find("screenshot not written"), std::string::npos) << output;
    // No display to open a window on.
    EXPECT_EQ(Run("--frames 2", output, "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11"), 2) << output;
    EXPECT_NE(output.find("tidewell: cannot open the game window"), std::string::npos) << output;
}

TEST_F(ClientProgramTest, APictureOrModelItCouldNotDrawStopsTheGameBeforeItStarts)
{
    // A copy of the assets with one file broken, as a bad export would leave it.
    const std::pair<const char*, const char*> cases[] = {
        {"sprites/Arrow.png", "tidewell: sprites/Arrow.png: /: the picture cannot be drawn: "},
        {"models/decor/GrassTuft.gltf", "tidewell: models/decor/GrassTuft.gltf: /: the model cannot be drawn: "},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        const fs::path assets = _dir / "assets";
        // Each case starts from a fresh copy, so the file broken by the case before is whole again
        // and only one is at fault.
        fs::remove_all(assets);
        fs::copy(TIDEWELL_ASSETS_DIR, assets, fs::copy_options::recursive);
        std::FILE* broken = std::fopen((assets / file).c_str(), "wb");
        ASSERT_NE(broken, nullptr);
        std::fputs("{ not what it says", broken);
        std::fclose(broken);
        std::string output;
        EXPECT_EQ(Run("--frames 2 --assets '" + assets.string() + "'", output), 2) << output;
        // Finding the message at position 0 means the output opens with it; the single newline
        // checked next rules out further lines.
        EXPECT_EQ(output.rfind(message, 0), 0u) << output;
        EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
        EXPECT_FALSE(fs::exists(_dir / "progress.db")) << "nothing was stored";
    }
}

} // namespace
