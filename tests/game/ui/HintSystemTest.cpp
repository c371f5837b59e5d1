/*
 * Follows the hints through the start of a stage and checks that a hint seen once is not given
 * again. Begin loads the level and presses Start, and may be called repeatedly: the scene is new
 * each time while the store keeps its keys. Showing tells which hint is chosen and Shown what the
 * player can read, and the two can differ.
 */
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/services/Progress.h"
#include "game/menus/HintSystem.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

class HintSystemTest : public ::testing::Test {
protected:
    HintSystemTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}})
    {
        stage.SetProgress(1, 0);
        stage.Store().SetString(Progress::INVENTORY, "Crossbow");
    }
    // The scripted joystick is static state that would outlive this test. The destructor clears it
    // even when an assertion has ended the test early.
    ~HintSystemTest() override { Input::SetScriptedJoystick(std::nullopt); }
    void Begin()
    {
        stage.Load("LevelScene");
        stage.Press("Start");
        stage.Frames(2);
    }
    HintSystem& Hints() { return *stage.Active().FindObjectOfType<HintSystem>(); }
    std::string Shown()
    {
        const Transform* label = stage.Active().FindObject("Hints")->GetTransform().Find("Panel/Label");
        // An empty string stands for a missing label as well as for one hidden by itself or by a
        // parent.
        return label && label->GetGameObject().ActiveInHierarchy() ? label->GetGameObject().GetComponent<Text>()->Value : "";
    }

    StageFixture stage;
};

} // namespace

TEST_F(HintSystemTest, TheMoveHintShowsAtTheStartUntilThePlayerMovesAndIsStored)
{
    Begin();
    ASSERT_EQ(Hints().Showing(), HintSystem::MOVE);
    // The key is stored as soon as the hint is chosen, while its text is still hidden.
    EXPECT_TRUE(stage.Store().HasKey("HintMove"));
    EXPECT_EQ(Shown(), "") << "it waits under the start's own hint";
    // That is 245 frames, four seconds and a little more, which outlasts the start's own hint.
    stage.Frames(4 * 60 + 5);
    EXPECT_EQ(Shown(), "Drag on the screen to move");
    Input::SetScriptedJoystick(Vec2{1.0f, 0.0f});
    stage.Frames(2);
    EXPECT_NE(Hints().Showing(), HintSystem::MOVE);
}

TEST_F(HintSystemTest, EachHintShowsOnceInThePlayersLife)
{
    Begin();
    ASSERT_EQ(Hints().Showing(), HintSystem::MOVE);
    Begin(); // the stage again, as after a restart
    ASSERT_TRUE(Hints().Showing().has_value()) << "the next hint comes instead";
    EXPECT_NE(Hints().Showing(), HintSystem::MOVE);

    // With every key marked as seen, there is no hint left to choose.
    for (const char* key : HintSystem::KEYS) stage.Store().SetInt(key, 1);
    Begin();
    stage.Frames(60);
    EXPECT_EQ(Hints().Showing(), std::nullopt);
    EXPECT_EQ(Shown(), "");
}
