#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// A whole first stage played by the autoplayer in the window, at 1x and at 3x. Fast-forward
// plays three whole engine frames per shown frame, so the game's events, frame numbers
// included, are those of 1x.
class GameSpeedRunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        _dir = fs::temp_directory_path() / ("tidewell-speed-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(_dir);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    struct Run {
        int Status = -1;
        std::string Output;
        std::string Events;
        double WallSeconds = 0.0;
    };

    // The stage is won at about frame 3770.
    Run Play(int speed) const
    {
        const fs::path data = _dir / ("data" + std::to_string(speed));
        const fs::path events = _dir / ("events" + std::to_string(speed) + ".jsonl");
        const std::string command = std::string("'") + TIDEWELL_BINARY + "' --scene LevelScene --autoplay --frames 3800" +
                                    " --speed " + std::to_string(speed) + " --data-dir '" + data.string() +
                                    "' --events '" + events.string() + "' 2>&1";
        Run run;
        const auto start = std::chrono::steady_clock::now();
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        std::array<char, 512> buffer;
        while (fgets(buffer.data(), static_cast<int>(buffer.size()), pipe)) run.Output += buffer.data();
        const int status = pclose(pipe);
        run.WallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        run.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(events, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        run.Events = text.str();
        return run;
    }

    fs::path _dir;
};

} // namespace

TEST_F(GameSpeedRunTest, AWholeStageAtThreeTimesGivesTheEventsOfOneTime)
{
    const Run normal = Play(1);
    ASSERT_EQ(normal.Status, 0) << normal.Output;
    ASSERT_NE(normal.Events.find("\"event\":\"stage_complete\""), std::string::npos) << "the stage was not won";
    const Run fast = Play(3);
    ASSERT_EQ(fast.Status, 0) << fast.Output;
    EXPECT_EQ(fast.Events, normal.Events);
    EXPECT_NE(fast.Output.find("ran 3800 frames"), std::string::npos) << fast.Output;
    // Wall time is reported, not asserted: the machine may be busy.
    std::printf("1x: %.1f s, 3x: %.1f s of wall time (ratio %.2f)\n", normal.WallSeconds, fast.WallSeconds,
                fast.WallSeconds / normal.WallSeconds);
    RecordProperty("wall_ratio", std::to_string(fast.WallSeconds / normal.WallSeconds));
}
