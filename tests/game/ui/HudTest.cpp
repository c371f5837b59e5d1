#include "engine/scene/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/ui/GlobalUI.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine;
using namespace game;

namespace {

// The level scene's heads-up display.
class HudTest : public ::testing::Test {
protected:
    HudTest()
    {
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Frames(1);
    }
    GlobalUI& Hud() { return *GlobalUI::instance; }
    GameObject& Find(const std::string& path)
    {
        for (GameObject* root : rt.Active().Roots()) {
            if (Transform* t = root->GetTransform().Find(path)) return t->GetGameObject();
        }
        throw std::logic_error("no " + path);
    }
    std::string TextAt(const std::string& path) { return Find(path).GetComponent<Text>()->Value; }
    int Checked()
    {
        int n = 0;
        for (int i = 1; i <= 5; ++i) n += Find("Mark" + std::to_string(i) + "/Check").ActiveSelf();
        return n;
    }

    testing_support::GameTestRuntime rt;
};

} // namespace

TEST(HudTimeTest, SecondsReadAsMinutesAndSecondsOfTwoDigitsAtLeast)
{
    const std::pair<float, const char*> cases[] = {{75.9f, "01:15"}, {5.0f, "00:05"},   {6000.0f, "100:00"},
                                                   {59.99f, "00:59"}, {60.0f, "01:00"}, {-5.0f, "00:-05"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(GlobalUI::FloatToStringTime(seconds), text) << seconds;
}

TEST_F(HudTest, CaptionsCountersAndStageMarksShowWhatTheyAreGiven)
{
    Hud().SetLevel(1, 1);
    EXPECT_EQ(TextAt("LevelCaption"), "Level 1-1");
    Hud().UpdateMoneyText(12.9f);
    EXPECT_EQ(TextAt("Money"), "12 @");
    Hud().UpdateMoneyText(-3.7f);
    EXPECT_EQ(TextAt("Money"), "-3 @");

    Hud().UpdateStagePanel(0);
    EXPECT_EQ(Checked(), 0);
    Hud().UpdateStagePanel(5);
    Hud().UpdateStagePanel(3);
    EXPECT_EQ(Checked(), 5) << "marks are never taken off";
}
