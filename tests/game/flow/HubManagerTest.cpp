/*
 * Opens the hub scene with chosen progress in the store and checks what it makes of it: the
 * captions and state of its two portals, the progress it resets, the analytics event for a second
 * pass, and the cases in which it goes on into the first stage at once. The second fixture adds
 * the stage jump panel, which counts the stages of the whole list in one index, five to a level.
 * Its static switch has to be set before the hub is opened.
 */
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfig.h"
#include "game/flow/LevelDebugConsole.h"
#include "game/services/Progress.h"
#include "game/world/PortalObject.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// A list of ten levels, all of the same small stage.
class HubManagerTest : public ::testing::Test {
protected:
    HubManagerTest() : stage(std::vector<std::vector<std::string>>(10, {Stage()})) {}

    // Static because the constructor calls it while stage, the fixture's only member, is still
    // being built.
    static std::string Stage()
    {
        return StageFixture::Map({".S....E.", "........"}, StageFixture::Lighthouse(10, 3, 1) + ", " +
                                                                StageFixture::Spawner(11, 7, 0, 0, "1 x templates/mobs/Grunt.json over 5"));
    }
    // The hub opened with the saved level, a stage in progress and a tower choice stored.
    void OpenHub(int32_t level)
    {
        // Stage 3, the stored towers and the pause are all leftovers that the hub is expected to
        // clear, so each is set to something other than its cleared state before loading.
        stage.SetProgress(level, 3);
        stage.Store().SetString(Progress::INVENTORY, "Axe_Crossbow");
        GameConfig::SetPause(true);
        stage.Load("LevelHub");
    }
    PortalObject& Portal(const char* name) { return *stage.Active().FindObject(name)->GetComponent<PortalObject>(); }
    // Counts over the whole analytics output of the test, so a second event from a later visit to
    // the hub would show.
    size_t NewGamePlusEvents()
    {
        size_t n = 0;
        for (const std::string& line : stage.AnalyticsLines()) n += line.find("\"new_game_plus\"") != std::string::npos;
        return n;
    }

    StageFixture stage;
};

} // namespace

TEST_F(HubManagerTest, BeforeAWholePassTheEndlessPortalStaysClosedAndSaysWhatItTakes)
{
    OpenHub(3);
    // The saved level counts from 0 and the caption from 1. Level 3 of 10 also means that the list
    // has not been finished.
    EXPECT_EQ(Portal("LevelPortal").Caption(), "Level 4");
    EXPECT_TRUE(Portal("LevelPortal").IsOpen());
    EXPECT_EQ(Portal("EndlessPortal").Caption(), "Finish 10 LVL");
    EXPECT_FALSE(Portal("EndlessPortal").IsOpen());
    EXPECT_FALSE(GameConfig::Pause());
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 0) << "the level starts again from its first stage";
    EXPECT_FALSE(stage.Store().HasKey(Progress::INVENTORY)) << "with a new tower choice";
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_LEVEL, -1), 3);
    EXPECT_EQ(NewGamePlusEvents(), 0u);
    stage.Frames(5);
    EXPECT_EQ(stage.Active().Name(), "LevelHub");
}

TEST_F(HubManagerTest, AfterAWholePassTheArenaOpensAndTheSecondPassIsReportedOnce)
{
    // Levels 0 to 9 make up the list, so a saved 10 is the first value that means a whole pass.
    OpenHub(10);
    EXPECT_EQ(Portal("EndlessPortal").Caption(), "Arena");
    EXPECT_TRUE(Portal("EndlessPortal").IsOpen());
    EXPECT_EQ(Portal("LevelPortal").Caption(), "Level 11");
    EXPECT_EQ(NewGamePlusEvents(), 1u);
    EXPECT_EQ(stage.Store().GetInt(Progress::NEW_GAME_PLUS, 0), 1);
    // The same store is used again, and the NEW_GAME_PLUS mark set by the first visit is still in
    // it.
    OpenHub(12);
    EXPECT_EQ(NewGamePlusEvents(), 1u) << "once";
}

TEST_F(HubManagerTest, ANewPlayerGoesStraightIntoTheFirstStage)
{
    OpenHub(0);
    // A single frame is enough, which leaves no room for a fade.
    stage.Frames(1);
    EXPECT_EQ(stage.Active().Name(), "LevelScene") << "without a fade";
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 0);
}

TEST_F(HubManagerTest, ALevelNearTheInt32LimitIsANewPlayersLevel)
{
    // "Level {0}" with level + 1 would overflow; the game does not play such a level, and
    // reads it as a new player's.
    OpenHub(INT32_MAX);
    stage.Frames(1);
    EXPECT_EQ(stage.Active().Name(), "LevelScene") << "straight into the first stage";
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 0);
}

namespace {

// The testers' stage jump panel of the hub, shown only when the run enables it.
class LevelDebugConsoleTest : public HubManagerTest {
protected:
    // The switch is static and would leave the panel showing in later tests.
    ~LevelDebugConsoleTest() override { LevelDebugConsole::SetEnabled(false); }
    // The argument lets the search find the console while its object is inactive, which is how
    // players have it.
    LevelDebugConsole* Console() { return stage.Active().FindObjectOfType<LevelDebugConsole>(true); }
    // The component type needs its namespace here, because inside this class plain Text means this
    // method.
    std::string Text() { return Console()->GetGameObject().GetTransform().Find("Panel/Text")->GetGameObject().GetComponent<engine::Text>()->Value; }
    float SliderValue() { return Console()->GetGameObject().GetTransform().Find("Panel/Slider")->GetGameObject().GetComponent<Slider>()->Value(); }
};

} // namespace

TEST_F(LevelDebugConsoleTest, PlayersNeverSeeIt)
{
    OpenHub(1);
    ASSERT_NE(Console(), nullptr);
    EXPECT_FALSE(Console()->GetGameObject().ActiveInHierarchy());
}

TEST_F(LevelDebugConsoleTest, ItPicksAnAbsoluteStageWithinTheLevelListAndLoadsIt)
{
    LevelDebugConsole::SetEnabled(true);
    OpenHub(1);
    ASSERT_TRUE(Console()->GetGameObject().ActiveInHierarchy());
    // Level 1 times five stages gives 5. The saved stage 3 does not count, as the hub has already
    // set it back to 0. In the text, level, stage and total all count from 1: "2-1 -- 6".
    EXPECT_EQ(Console()->CurrentIndex(), 5);
    EXPECT_EQ(Text(), "2-1 -- 6");
    // Each pair is a button and the index expected after it. From 2, Back5 stops at 0 instead of
    // going to -3, and Back1 then stays there.
    const std::pair<const char*, int32_t> presses[] = {{"Next1", 6}, {"Next1", 7}, {"Back5", 2}, {"Back5", 0}, {"Back1", 0}};
    for (const auto& [button, index] : presses) {
        stage.Press(button);
        EXPECT_EQ(Console()->CurrentIndex(), index) << button;
        EXPECT_EQ(SliderValue(), static_cast<float>(index));
    }
    // The argument is a step, not a target: 0 + 7 = 7, which is one level of five and two stages
    // more, shown as "2-3 -- 8".
    Console()->ChangeLevel(7);
    EXPECT_EQ(Text(), "2-3 -- 8");
    Console()->ChangeLevel(-20);
    EXPECT_EQ(Console()->CurrentIndex(), 0) << "held at the first stage";
    Console()->ChangeLevel(1000);
    EXPECT_EQ(Console()->CurrentIndex(), 49) << "held at the last stage of the ten levels";
    EXPECT_EQ(Text(), "10-5 -- 50");
    // 49 - 41 = 8 = 1 x 5 + 3, so loading must store level 1 and stage 3.
    Console()->ChangeLevel(-41);
    // Stored only now, since opening the hub has already removed the earlier choice; its absence
    // at the end is then the work of the Load button.
    stage.Store().SetString(Progress::INVENTORY, "Axe");
    stage.Press("Load");
    stage.Frames(60);
    EXPECT_EQ(stage.Active().Name(), "LevelScene");
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_LEVEL, -1), 1);
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 3);
    EXPECT_FALSE(stage.Store().HasKey(Progress::INVENTORY)) << "a new tower choice";
}
