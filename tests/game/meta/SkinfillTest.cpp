/*
 * Follows the next-tower picture on the win panel from setup to the finished fill. The fixture
 * loads the HUD, which provides GlobalUI::instance, and captures log lines. InitTower supplies the
 * stage numbers and sprite, but filling waits until ShowCompletePanel makes the panel visible, so
 * the tests call them in that order and run frames in between. Without InitTower the picture stays
 * hidden.
 */
#include "engine/core/Log.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Skinfill.h"
#include "game/ui/GlobalUI.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;
using namespace game;

namespace {

// The stage-fill picture on the game's HUD, driven through GlobalUI::InitTower.
class SkinfillTest : public ::testing::Test {
protected:
    SkinfillTest()
    {
        Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/Hud.json"));
        rt.Frames(1);
        Log::SetSink([this](std::string_view line) { logged.emplace_back(line); });
    }
    // The sink captures this, so it has to be removed before the fixture's members go away.
    ~SkinfillTest() override { Log::SetSink({}); }

    GameObject& Part(const std::string& path)
    {
        // An empty path yields the picture itself; other paths start with a slash and name one of
        // its children.
        return GlobalUI::instance->GetGameObject().GetTransform().Find("CompletePanel/Skinfill" + path)->GetGameObject();
    }
    float FillAmount() { return Part("/Fill").GetComponent<Image>()->FillAmount; }
    std::string Percent() { return Part("/Percent").GetComponent<Text>()->Value; }
    static std::shared_ptr<Sprite> Tower()
    {
        auto sprite = std::make_shared<Sprite>();
        sprite->SetPath("sprites/items/Saw.png");
        return sprite;
    }

    testing_support::GameTestRuntime rt;
    std::vector<std::string> logged;
};

} // namespace

// First is the share before the won stage counts, Stage / MaxStage, and End the share after it,
// (Stage + 1) / MaxStage: 1 of 4 runs from 25% to 0.5, and 3 of 4 reaches 1 and completes the
// tower.
struct FillCase {
    int32_t Stage, MaxStage;
    const char* First;
    float End;
    bool Complete;
};

class SkinfillStepTest : public SkinfillTest, public ::testing::WithParamInterface<FillCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, SkinfillStepTest,
                         ::testing::Values(FillCase{1, 4, "25%", 0.5f, false}, FillCase{3, 4, "75%", 1.0f, true},
                                           FillCase{0, 5, "0%", 0.2f, false}));

TEST_P(SkinfillStepTest, AWonStageFillsOneStepOnceThePanelShowsAndOnlyTheLastStepCompletesTheTower)
{
    const FillCase& c = GetParam();
    GlobalUI::instance->InitTower(0, c.Stage, c.MaxStage, Tower());
    EXPECT_EQ(Part("").GetComponent<Image>()->Picture->Path(), "sprites/items/Saw.png");
    EXPECT_EQ(Part("/Fill").GetComponent<Image>()->Picture->Path(), "sprites/items/Saw.png");
    rt.Frames(30);
    EXPECT_EQ(FillAmount(), 0.0f) << "nothing fills behind the hidden panel";
    EXPECT_TRUE(logged.empty());

    GlobalUI::instance->ShowCompletePanel(true);
    EXPECT_EQ(Percent(), c.First);
    // The picture logs its step count once, when it starts, so this line also proves that it did
    // not start earlier.
    EXPECT_EQ(logged, (std::vector<std::string>{std::to_string(c.MaxStage)}));
    rt.Frames(90);
    EXPECT_NEAR(FillAmount(), c.End, 0.011f);
    EXPECT_EQ(Part("/Win").ActiveSelf(), c.Complete);
    EXPECT_EQ(Part("/Percent").ActiveSelf(), !c.Complete);
    if (c.Complete) {
        // A completed tower must be exactly full, without the tolerance allowed above.
        EXPECT_EQ(FillAmount(), 1.0f);
    }
}

TEST_F(SkinfillTest, WithoutATowerToEarnThePanelShowsNoPicture)
{
    GlobalUI::instance->ShowCompletePanel(true);
    rt.Frames(10);
    EXPECT_FALSE(Part("").ActiveSelf());
    EXPECT_TRUE(logged.empty());
}

TEST(SkinfillFractionTest, APercentageIsTheWholePartOfTheFraction)
{
    // 0.999 gives 99%, not 100%: rounding would announce a full picture too early.
    const std::pair<float, const char*> cases[] = {{0.25f, "25%"}, {0.999f, "99%"}, {1.0f, "100%"}, {0.0f, "0%"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(Skinfill::PercentText(value), text) << value;
}
