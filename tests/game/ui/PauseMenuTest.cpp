/*
 * Checks that the pause menu stops all game time, leaves the stage's own state alone and closes
 * panel by panel. A probe component counts the kinds of work that run on game time, and tests
 * compare its counts before, during and after a pause. The rest drive the menu by buttons, by back
 * keys and by loss of focus, then look at the open panels, the time freeze and the store. The hub
 * is covered too, where the settings open in the menu's place.
 */
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/AppFocus.h"
#include "engine/routine/Routine.h"
#include "engine/scene/TimeFreeze.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/flow/StageManager.h"
#include "game/menus/PauseMenu.h"
#include "game/menus/SettingsPanel.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// Counts every kind of game-time work: per-frame and per-step calls, routine steps, a
// delayed action's progress and a movement task's steps.
class TimeProbe : public Component {
    TW_COMPONENT(TimeProbe)
public:
    // A copy of the counters at one moment, to compare with the live ones later.
    struct Counts {
        int Updates = 0, FixedUpdates = 0, RoutineSteps = 0, DelaySteps = 0;
    };
    int Updates = 0, FixedUpdates = 0, RoutineSteps = 0, DelaySteps = 0;
    Counts Now() const { return {Updates, FixedUpdates, RoutineSteps, DelaySteps}; }
    void Start() override
    {
        StartRoutine(Count());
        // The delay lasts 1000 seconds and the movement below goes 1000 units far, so both are
        // still under way whenever a test looks.
        ParallelActionSystem::instance->Delay(*this, 1000.0f, [this](float) { ++DelaySteps; }, [] {});
        MovementSystem::instance->MoveToWorld(GetTransform(), {1000, 0, 0}, MovementSystem::Towards, 1.0f, [] {}, 0.01f);
    }
    void Update() override { ++Updates; }
    void FixedUpdate() override { ++FixedUpdates; }

private:
    Routine Count()
    {
        // The loop has no end of its own: it counts a step, then waits for the next frame.
        for (;;) {
            ++RoutineSteps;
            co_await NextFrame{};
        }
    }
};
TW_REGISTER_COMPONENT(TimeProbe)

class PauseMenuTest : public ::testing::Test {
protected:
    PauseMenuTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}})
    {
        // Past the tutorial level, on its third stage, with a stored tower choice.
        stage.SetProgress(1, 2);
        stage.Store().SetString(Progress::INVENTORY, "Crossbow");
        stage.Load("LevelScene");
        stage.Press("Start");
        stage.Frames(START_HINT_FRAMES);
    }
    // The pause control gives way to the hint shown as the stage starts.
    static constexpr int START_HINT_FRAMES = 4 * 60 + 5;
    PauseMenu& Menu() { return *stage.Active().FindObjectOfType<PauseMenu>(); }
    SettingsPanel& Settings() { return *stage.Active().FindObjectOfType<SettingsPanel>(); }
    TimeProbe& Probe()
    {
        GameObject& object = stage.Active().CreateObject("Probe");
        TimeProbe& probe = *object.AddComponent<TimeProbe>();
        // Two frames let the probe start its routine, delay and movement, so the counters are
        // already running when a test copies them.
        stage.Frames(2);
        return probe;
    }
    void PressKey(Key key)
    {
        // Press and release are queued together, so the key is not left held down for the next
        // press.
        Input::QueueKey(key, true);
        Input::QueueKey(key, false);
        stage.Frames(2);
    }
    int FinishEvents()
    {
        int count = 0;
        // A comparison adds 0 or 1, so this counts the lines that contain the event.
        for (const std::string& line : stage.AnalyticsLines()) count += line.find("level_finish") != std::string::npos;
        return count;
    }

    StageFixture stage;
};

} // namespace

TEST_F(PauseMenuTest, PauseButtonFreezesAllGameTimeAndResumeThawsIt)
{
    TimeProbe& probe = Probe();
    const Vec3 at = probe.GetTransform().Position();
    const double time = Time::FrameTime();
    // The copies are taken right before the pause and compared exactly afterwards, so no game time
    // may pass between here and the freeze.
    const TimeProbe::Counts before = probe.Now();

    stage.Press("PauseButton");
    EXPECT_TRUE(Menu().IsOpen());
    stage.Frames(30);
    EXPECT_EQ(Time::FrameTime(), time) << "game time stands";
    EXPECT_EQ(probe.Updates, before.Updates);
    EXPECT_EQ(probe.FixedUpdates, before.FixedUpdates);
    EXPECT_EQ(probe.RoutineSteps, before.RoutineSteps);
    EXPECT_EQ(probe.DelaySteps, before.DelaySteps);
    EXPECT_EQ(probe.GetTransform().Position().x, at.x) << "movement tasks stand";

    stage.Press("ResumeButton");
    EXPECT_FALSE(Menu().IsOpen());
    stage.Frames(3);
    // Standing still alone would also fit a probe that never worked. The growth after the resume
    // shows that the counters were held back by the pause.
    EXPECT_GT(Time::FrameTime(), time);
    EXPECT_GT(probe.Updates, before.Updates);
    EXPECT_GT(probe.FixedUpdates, before.FixedUpdates);
    EXPECT_GT(probe.RoutineSteps, before.RoutineSteps);
    EXPECT_GT(probe.GetTransform().Position().x, at.x);
}

TEST_F(PauseMenuTest, OpeningAndClosingLeavesTheGamesOwnPauseFlagAlone)
{
    // Both values are tried, because a menu that simply cleared the flag on closing would pass
    // with false alone.
    for (const bool designPause : {false, true}) {
        GameConfig::SetPause(designPause);
        stage.Press("PauseButton");
        EXPECT_EQ(GameConfig::Pause(), designPause);
        stage.Press("ResumeButton");
        EXPECT_EQ(GameConfig::Pause(), designPause) << "a stage the game stopped stays stopped";
    }
}

TEST_F(PauseMenuTest, RestartLoadsTheSameStageAndChoiceAndReportsNoResult)
{
    stage.Press("PauseButton");
    stage.Press("RestartButton");
    // The freeze has to end with the old scene, or the restarted stage would begin with its time
    // standing still.
    EXPECT_FALSE(TimeFreeze::IsFrozen());
    stage.Frames(2);
    EXPECT_EQ(stage.Active().Name(), "LevelScene");
    EXPECT_EQ(stage.Stage().CurrentLevel(), 1);
    // Stages count from 0, so 2 is the third stage, the one the fixture set.
    EXPECT_EQ(stage.Stage().CurrentStage(), 2);
    EXPECT_EQ(stage.Store().GetString(Progress::INVENTORY), "Crossbow");
    EXPECT_EQ(FinishEvents(), 0);
    EXPECT_FALSE(stage.Stage().InPlay()) << "the stage starts over at the towers panel";
}

TEST_F(PauseMenuTest, HubAsksFirstAndStayKeepsTheStage)
{
    stage.Press("PauseButton");
    stage.Press("MenuHubButton");
    // Staying leads back to the open menu and not to the game, which is why the hub button can be
    // pressed again below.
    stage.Press("StayButton");
    stage.Frames(2);
    EXPECT_EQ(stage.Active().Name(), "LevelScene");
    EXPECT_TRUE(Menu().IsOpen());

    stage.Press("MenuHubButton");
    stage.Press("GoToHubButton");
    stage.Frames(2);
    EXPECT_EQ(stage.Active().Name(), "LevelHub");
    EXPECT_FALSE(TimeFreeze::IsFrozen());
    // The default of -1 tells a missing key from a stored 0. The fixture had put the level on
    // stage 2.
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 0) << "the level restarts from its first stage";
    EXPECT_EQ(FinishEvents(), 0);
}

TEST_F(PauseMenuTest, BackKeysOpenTheMenuAndCloseTheTopmostPanel)
{
    // Both keys go through the whole sequence: the first press opens the menu, and the next three
    // close the help page, the settings and the menu, in that order.
    for (const Key key : {Key::Escape, Key::P}) {
        PressKey(key);
        EXPECT_TRUE(Menu().IsOpen());
        EXPECT_TRUE(TimeFreeze::IsFrozen());
        stage.Press("MenuSettingsButton");
        stage.Press("ControlsButton");
        PressKey(key); // the help page
        EXPECT_TRUE(Settings().IsOpen());
        PressKey(key); // the settings
        EXPECT_FALSE(Settings().IsOpen());
        EXPECT_TRUE(Menu().IsOpen());
        EXPECT_TRUE(TimeFreeze::IsFrozen()) << "closing the settings goes back to the paused menu";
        PressKey(key);
        EXPECT_FALSE(Menu().IsOpen());
        EXPECT_FALSE(TimeFreeze::IsFrozen());
    }
}

TEST_F(PauseMenuTest, LosingTheFocusPausesTheStageAsItIs)
{
    TimeProbe& probe = Probe();
    const int updates = probe.Updates;
    AppFocus::ReportLost();
    stage.Frames(1);
    EXPECT_TRUE(Menu().IsOpen());
    // Taken after the frame that noticed the loss, as that frame still advances the time.
    const double time = Time::FrameTime();
    stage.Frames(20);
    EXPECT_EQ(Time::FrameTime(), time);
    // The report takes effect during the next frame, so the probe gets that one update and none in
    // the 20 frames after it.
    EXPECT_EQ(probe.Updates, updates + 1) << "only the frame that heard of it ran";
    EXPECT_TRUE(stage.Stage().InPlay());

    AppFocus::ReportLost(); // lost again while paused: still paused, nothing else
    stage.Frames(2);
    EXPECT_TRUE(Menu().IsOpen());
}

TEST_F(PauseMenuTest, InTheHubBackAndFocusOpenTheSettings)
{
    stage.Load("LevelHub");
    // Both ways in must end in the same state, and closing the settings must lift the freeze
    // before the second pass begins.
    for (const bool byFocus : {false, true}) {
        if (byFocus) {
            AppFocus::ReportLost();
            stage.Frames(1);
        } else {
            PressKey(Key::Escape);
        }
        EXPECT_TRUE(Settings().IsOpen());
        EXPECT_TRUE(TimeFreeze::IsFrozen());
        PressKey(Key::Escape);
        EXPECT_FALSE(Settings().IsOpen());
        EXPECT_FALSE(TimeFreeze::IsFrozen());
    }
}

TEST_F(PauseMenuTest, ABackKeyClosesTheScenesOwnPanelFirst)
{
    stage.Load("LevelHub");
    stage.Press("Skins");
    // The sheet is the part of the shop that opens and closes. It is looked up once, and the
    // reference stays good because the scene is not loaded again.
    GameObject& shop = stage.Active().FindObject("SkinShop")->GetTransform().Find("Sheet")->GetGameObject();
    ASSERT_TRUE(shop.ActiveSelf());
    PressKey(Key::Escape);
    EXPECT_FALSE(shop.ActiveSelf());
    EXPECT_FALSE(Settings().IsOpen());
    // With the shop closed, nothing is left to take the key, so the same key now opens the
    // settings.
    PressKey(Key::Escape);
    EXPECT_TRUE(Settings().IsOpen());
}
