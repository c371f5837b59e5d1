#include "game/flow/StageManager.h"
#include "game/mobs/MobCreator.h"
#include "game/player/PlayerHealthHandler.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// A field with a lighthouse and one spawner of one slow grunt, which the test reports dead.
std::string OneMob()
{
    return StageFixture::Map(StageFixture::Field(), StageFixture::Lighthouse(10, 3, 2) + ", " +
                                                        StageFixture::Spawner(20, 9, 0, 0, "1 x templates/mobs/Grunt.json over 30"));
}

// Plays a stage for `frames` frames from the scene's load, then ends it: the last mob
// destroyed (a win) or the player killed (a loss).
class StageResultTest : public ::testing::Test {
protected:
    StageResultTest() : stage({{OneMob()}, {OneMob()}}) {}

    void Begin(int32_t level, int32_t stageIndex, int frames)
    {
        stage.SetProgress(level, stageIndex);
        stage.Load("LevelScene"); // one frame
        stage.Press("Start");
        stage.Frames(frames - 1);
    }
    void End(bool win)
    {
        if (win) {
            stage.Stage().MobDestroyed(nullptr, stage.Stage().Creators().at(0).Get());
        } else {
            stage.Active().FindObjectOfType<PlayerHealthHandler>()->DoDamage(1e6f, false);
        }
    }
    // The finish events reported, each without the sequence number the service adds.
    std::vector<std::string> Finishes()
    {
        std::vector<std::string> found;
        for (std::string line : stage.AnalyticsLines()) {
            if (line.find("\"event\":\"level_finish\"") == std::string::npos) continue;
            const size_t seq = line.find(",\"seq\":");
            if (seq != std::string::npos) line.erase(seq, line.find('}', seq) - seq);
            found.push_back(line);
        }
        return found;
    }
    // Which of the HUD's five stage marks are ticked, as a picture: "xx..." for the first two.
    std::string Ticks()
    {
        const GameObject* marks = stage.Active().FindObject("StageMarks");
        if (!marks) return "<no marks>";
        std::string ticks;
        for (int i = 1; i <= 5; ++i) {
            const Transform* check = marks->GetTransform().Find("Mark" + std::to_string(i) + "/Check");
            ticks += check && check->GetGameObject().ActiveSelf() ? 'x' : '.';
        }
        return ticks;
    }

    StageFixture stage;
};

struct FinishCase {
    int32_t Level, Stage;
    bool Win;
    int Frames;
    const char* Line;
};
std::ostream& operator<<(std::ostream& out, const FinishCase& c) { return out << c.Line; }

class FinishLineTest : public StageResultTest, public ::testing::WithParamInterface<FinishCase> {};

} // namespace

TEST_P(FinishLineTest, TheStageSendsOneFinishWithItsLevelStageAndWholeSeconds)
{
    const FinishCase c = GetParam();
    Begin(c.Level, c.Stage, c.Frames);
    End(c.Win);
    stage.Frames(300); // the end panels come; nothing more is sent
    const std::vector<std::string> lines = Finishes();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.Line);
}

// Frames of 1/60 s: 155 are 2.58 s, 239 are 3.98 s, 601 are 10.02 s; the seconds are truncated.
// The format's first number is the level divided by five, plus one.
INSTANTIATE_TEST_SUITE_P(
    Ends, FinishLineTest,
    ::testing::Values(
        FinishCase{1, 0, true, 155,
                   R"({"event":"level_finish","params":{"level_number":5,"level_format_number":"1-1","level_time":2,"result":"win"}})"},
        FinishCase{1, 0, false, 155,
                   R"({"event":"level_finish","params":{"level_number":5,"level_format_number":"1-1","level_time":2,"result":"lose"}})"},
        FinishCase{7, 3, true, 239,
                   R"({"event":"level_finish","params":{"level_number":38,"level_format_number":"2-4","level_time":3,"result":"win"}})"},
        FinishCase{0, 4, false, 601,
                   R"({"event":"level_finish","params":{"level_number":4,"level_format_number":"1-5","level_time":10,"result":"lose"}})"},
        FinishCase{12, 2, true, 601,
                   R"({"event":"level_finish","params":{"level_number":62,"level_format_number":"3-3","level_time":10,"result":"win"}})"}));

namespace {

struct MarksCase {
    int32_t Stage;
    bool Win;
    const char* Ticks;
};
std::ostream& operator<<(std::ostream& out, const MarksCase& c)
{
    return out << (c.Win ? "won" : "lost") << " stage " << c.Stage + 1;
}

class StageMarksTest : public StageResultTest, public ::testing::WithParamInterface<MarksCase> {};

} // namespace

TEST_P(StageMarksTest, TheHudTicksOffTheStagesDoneWhenTheStageEnds)
{
    const MarksCase c = GetParam();
    Begin(1, c.Stage, 60);
    EXPECT_EQ(Ticks(), ".....") << "nothing ticked while the stage runs";
    End(c.Win);
    EXPECT_EQ(Ticks(), c.Ticks);
}

// A win ticks the stage just won too; a loss only the stages before it.
INSTANTIATE_TEST_SUITE_P(Stages, StageMarksTest,
                         ::testing::Values(MarksCase{0, true, "x...."}, MarksCase{1, true, "xx..."},
                                           MarksCase{2, true, "xxx.."}, MarksCase{3, true, "xxxx."},
                                           MarksCase{4, true, "xxxxx"}, MarksCase{0, false, "....."},
                                           MarksCase{3, false, "xxx.."}));
