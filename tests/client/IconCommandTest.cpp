/*
 * Runs the built program's `icons` command as a child process and judges it by its exit code, its
 * output and the PNG files it writes. Each test has its own temporary folder, made before it and
 * removed after it. The pictures are decoded and their pixels counted against loose thresholds
 * instead of being compared with stored images, so small changes in drawing do not break the
 * tests. Alpha tells model from ground throughout.
 */
#include "engine/client/gl/ImageCodec.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

using namespace engine::gl;
namespace fs = std::filesystem;

namespace {

// `tidewell icons`: the catalogue items' and the stage maps' pictures drawn from their own
// models in a window.
class IconCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tidewell-icons-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
    }
    void TearDown() override
    {
        // With an error code the removal reports failure without throwing, so a leftover file
        // cannot fail a test that has passed.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // Gives the child's exit code, or -1 when it could not be started or was ended by a signal.
    // Error output is joined to the normal output because popen reads only the latter.
    static int Run(const std::string& command, std::string& output)
    {
        output.clear();
        FILE* pipe = popen((command + " 2>&1").c_str(), "r");
        if (!pipe) return -1;
        std::array<char, 512> buffer;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) output += buffer.data();
        // Waits for the child to end, so its files are complete when the caller opens them. The
        // output has been read to its end by then; closing earlier could cut the child off while
        // it still writes.
        const int status = pclose(pipe);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // A failed decode is recorded but does not stop the test, so callers assert the size before
    // they walk over fixed pixel ranges.
    ImagePixels Picture(const std::string& path) const
    {
        ImagePixels image;
        std::string error;
        EXPECT_TRUE(ImageCodec::DecodeFile(_dir / path, false, image, error)) << error;
        return image;
    }
    static int Alpha(const ImagePixels& image, int x, int y) { return static_cast<int>(image.At(x, y) & 0xFF); }

    fs::path _dir;
};

TEST_F(IconCommandTest, EachItemAndMapGetsAPictureOfItsModelOnATransparentGround)
{
    std::string output;
    // The quotes keep a path with spaces in one piece when the shell splits the command.
    ASSERT_EQ(Run(std::string("'") + TIDEWELL_BINARY + "' icons --size 64 --out '" + _dir.string() + "'", output), 0)
        << output;
    EXPECT_NE(output.find("icons: Crossbow -> "), std::string::npos) << output;

    for (const char* item : {"Crossbow", "Tesla", "Boomerang"}) {
        SCOPED_TRACE(item);
        const ImagePixels image = Picture(std::string("sprites/items/") + item + ".png");
        ASSERT_EQ(image.Width, 64);
        ASSERT_EQ(image.Height, 64);
        // The model is opaque and the ground around it clear, between its parts too.
        int opaque = 0, clearInside = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                opaque += Alpha(image, x, y) == 255;
                // Looks only at the middle 48 by 48 pixels, so the empty margin cannot count as a
                // gap between the model's parts. More than 230 of those 2304 must be clear.
                clearInside += x >= 8 && x < 56 && y >= 8 && y < 56 && Alpha(image, x, y) == 0;
            }
        }
        EXPECT_GT(opaque, 64 * 64 / 8);
        EXPECT_GT(clearInside, 48 * 48 / 10);
        // Cropped to the model: along its longer side it reaches the small margin.
        int x0 = 64, x1 = -1, y0 = 64, y1 = -1;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // The box starts inside out; if no pixel passes, both spans stay negative and the
                // check below fails.
                if (Alpha(image, x, y) > 128) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        // In 64 pixels the span is at most 63. A span of 52 covers 53 pixels, leaving 11 for both
        // margins together.
        EXPECT_GE(std::max(x1 - x0, y1 - y0), 52);
    }
    // A mob's pointer picture keeps its dark body but is ringed in light, so that it shows on
    // the pointer's dark disc.
    for (const char* mob : {"Bomber", "Grunt", "Bat"}) {
        SCOPED_TRACE(mob);
        const ImagePixels image = Picture(std::string("sprites/mobs/") + mob + ".png");
        ASSERT_EQ(image.Width, 64);
        ASSERT_EQ(image.Height, 64);
        const auto light = [&](int x, int y) {
            const uint32_t p = image.At(x, y);
            // Light means the three colour channels average above 200: 210, 210 and 190 add up to
            // 610 and pass. Alpha is left out of the sum.
            return ((p >> 24) & 0xFF) + ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) > 3 * 200;
        };
        int edge = 0, lightEdge = 0, inside = 0, darkInside = 0;
        // Stays one pixel off the border because each pixel's four neighbours are read.
        for (int y = 1; y < 63; ++y) {
            for (int x = 1; x < 63; ++x) {
                if (Alpha(image, x, y) < 128) continue;
                // A pixel of the figure is rim if any of its four direct neighbours is mostly
                // clear, and inside otherwise.
                const bool rim = Alpha(image, x - 1, y) < 128 || Alpha(image, x + 1, y) < 128 || Alpha(image, x, y - 1) < 128 ||
                                 Alpha(image, x, y + 1) < 128;
                edge += rim, lightEdge += rim && light(x, y);
                inside += !rim, darkInside += !rim && !light(x, y);
            }
        }
        EXPECT_GT(edge, 40);
        // Whole-number division rounds down: with 41 rim pixels the bound is 36, so at least 37
        // must be light.
        EXPECT_GT(lightEdge, edge * 9 / 10);
        EXPECT_GT(darkInside, inside / 2);
    }
    // A map is as wide as the level camera sees it, its longer side the asked size.
    const ImagePixels map = Picture("sprites/maps/Level1-1.png");
    EXPECT_EQ(std::max(map.Width, map.Height), 64);
    EXPECT_EQ(Alpha(map, map.Width / 2, map.Height / 2), 255);
}

TEST_F(IconCommandTest, APictureLargerThanTheDrawnModelHasNoPinholes)
{
    // At 1024 pixels every model is drawn smaller in the window than its picture.
    std::string output;
    ASSERT_EQ(Run(std::string("'") + TIDEWELL_BINARY + "' icons --size 1024 --out '" + _dir.string() + "'", output), 0)
        << output;
    const ImagePixels image = Picture("sprites/items/Boomerang.png");
    ASSERT_EQ(image.Width, 1024);
    int opaque = 0, pinholes = 0;
    for (int y = 1; y + 1 < image.Height; ++y) {
        for (int x = 1; x + 1 < image.Width; ++x) {
            opaque += Alpha(image, x, y) == 255;
            // A pinhole is a single mostly clear pixel whose four direct neighbours are all fully
            // opaque.
            pinholes += Alpha(image, x, y) < 128 && Alpha(image, x - 1, y) == 255 && Alpha(image, x + 1, y) == 255 &&
                        Alpha(image, x, y - 1) == 255 && Alpha(image, x, y + 1) == 255;
        }
    }
    EXPECT_GT(opaque, 1024 * 1024 / 10);
    EXPECT_EQ(pinholes, 0);
}

TEST_F(IconCommandTest, WithoutADisplayOrWithABadSizeItSaysSoAndWritesNothing)
{
    std::string output;
    const std::string program = std::string("'") + TIDEWELL_BINARY + "' icons --out '" + _dir.string() + "'";
    // Removes the display variables for the child alone, so the test gives the same result on a
    // desktop as on a machine without a screen.
    EXPECT_EQ(Run("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + program, output), 2);
    EXPECT_NE(output.find("no display"), std::string::npos) << output;
    EXPECT_EQ(Run(program + " --size 3", output), 2);
    EXPECT_NE(output.find("--size"), std::string::npos) << output;
    EXPECT_EQ(Run(program + " --colour red", output), 2);
    // Checked once after all three refused runs: a file left by any of them would show here.
    EXPECT_TRUE(fs::is_empty(_dir));
}

} // namespace
