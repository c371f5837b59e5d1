#include "game/flow/GameConfig.h"
#include "game/flow/Progress.h"
#include "game/world/PortalObject.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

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

    static std::string Stage()
    {
        return StageFixture::Map({".S....E.", "........"}, StageFixture::Lighthouse(10, 3, 1) + ", " +
                                                                StageFixture::Spawner(11, 7, 0, 0, "1 x templates/mobs/Grunt.json over 5"));
    }
    // The hub opened with the saved level, a stage in progress and a tower choice stored.
    void OpenHub(int32_t level)
    {
        stage.SetProgress(level, 3);
        stage.Store().SetString(Progress::INVENTORY, "Axe_Crossbow");
        GameConfig::SetPause(true);
        stage.Load("LevelHub");
    }
    PortalObject& Portal(const char* name) { return *stage.Active().FindObject(name)->GetComponent<PortalObject>(); }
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
    OpenHub(10);
    EXPECT_EQ(Portal("EndlessPortal").Caption(), "Arena");
    EXPECT_TRUE(Portal("EndlessPortal").IsOpen());
    EXPECT_EQ(Portal("LevelPortal").Caption(), "Level 11");
    EXPECT_EQ(NewGamePlusEvents(), 1u);
    EXPECT_EQ(stage.Store().GetInt(Progress::NEW_GAME_PLUS, 0), 1);
    OpenHub(12);
    EXPECT_EQ(NewGamePlusEvents(), 1u) << "once";
}

TEST_F(HubManagerTest, ANewPlayerGoesStraightIntoTheFirstStage)
{
    OpenHub(0);
    stage.Frames(1);
    EXPECT_EQ(stage.Active().Name(), "LevelScene") << "without a fade";
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_STAGE, -1), 0);
}
