/*
 * Feeds the heads-up display values, items and results directly and reads back the texts, panels
 * and pulses that come of it. The fixture loads the level scene and finds objects by path, while
 * clicks and queued keys stand in for the player. The notice about unsaved progress is tested
 * apart from the fixture, because its failing file system must exist before the runtime does.
 */
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/economy/StatMultiplier.h"
#include "game/ui/GlobalUI.h"
#include "game/placeable/WorldObject.h"
#include "tests/support/FaultyVfs.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
        // The path is searched below each root in turn, so it starts under a root and leaves out
        // the root's own name. The first match wins, and a path found nowhere throws with its text
        // instead of leading to a null pointer.
        for (GameObject* root : rt.Active().Roots()) {
            if (Transform* t = root->GetTransform().Find(path)) return t->GetGameObject();
        }
        throw std::logic_error("no " + path);
    }
    std::string TextAt(const std::string& path) { return Find(path).GetComponent<Text>()->Value; }
    InventoryItem Item(const std::string& name)
    {
        // The item refers to the WorldObject of the loaded template, so no tower has to stand in
        // the scene.
        return InventoryItem(rt.Runtime().Assets().LoadTemplate("templates/towers/" + name + ".json").GetComponent<WorldObject>());
    }
    static std::string TextIn(const InventoryItemUI& panel, const char* path)
    {
        return panel.GetTransform().Find(path)->GetGameObject().GetComponent<Text>()->Value;
    }
    static bool Covered(const InventoryItemUI& panel) { return panel.GetTransform().Find("Cover")->GetGameObject().ActiveSelf(); }
    size_t StripPanels() { return Find("InventoryPanel").GetTransform().Children().size(); }
    int Checked()
    {
        int n = 0;
        // A flag adds 0 or 1, which makes the sum the number of checked marks among Mark1 to
        // Mark5.
        for (int i = 1; i <= 5; ++i) n += Find("Mark" + std::to_string(i) + "/Check").ActiveSelf();
        return n;
    }

    testing_support::GameTestRuntime rt;
};

} // namespace

TEST(HudTimeTest, SecondsReadAsMinutesAndSecondsOfTwoDigitsAtLeast)
{
    // Fractions are dropped, not rounded: 75.9 is 75 whole seconds, one minute and 15. Two digits
    // are a minimum, so 6000 seconds read as 100 minutes, and for -5 the sign already takes up one
    // of the two places.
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
    // The amount is cut towards zero, so -3.7 reads as -3 and not as -4.
    Hud().UpdateMoneyText(-3.7f);
    EXPECT_EQ(TextAt("Money"), "-3 @");

    Hud().UpdateStagePanel(0);
    EXPECT_EQ(Checked(), 0);
    Hud().UpdateStagePanel(5);
    Hud().UpdateStagePanel(3);
    EXPECT_EQ(Checked(), 5) << "marks are never taken off";
}

TEST_F(HudTest, TheInventoryStripIsRebuiltWithAPanelPerItemThatReportsItsSlot)
{
    const InventoryItem crossbow = Item("Crossbow");
    // The level is stored under the type name of the item's multiplier, counted from 0, so a
    // stored 2 reads as 3. It has to be there before the strip is built from it.
    engine::Runtime::Instance().Store().SetInt(Progress::LevelKey(crossbow.ItemMultiplier()->GetTypeName()), 2);
    std::vector<int32_t> clicks;
    const auto listener = [&clicks](int32_t i) { clicks.push_back(i); };
    Hud().UpdateInventory({Item("Axe"), crossbow}, listener);
    // A frame passes before the strip's children are counted, here and after the rebuilds below.
    rt.Frames(1);
    ASSERT_EQ(Hud().ItemsUI().size(), 2u);
    ASSERT_EQ(StripPanels(), 2u);
    const InventoryItemUI& axe = *Hud().ItemsUI()[0];
    // These references hold until the next UpdateInventory, which replaces the panels.
    const InventoryItemUI& second = *Hud().ItemsUI()[1];
    EXPECT_EQ(second.GetGameObject().Name(), "Crossbow") << "named after its item, for scripts";
    EXPECT_EQ(TextIn(second, "Name"), "Crossbow");
    EXPECT_EQ(TextIn(axe, "Level/Value"), "1");
    EXPECT_EQ(TextIn(second, "Level/Value"), "3") << "the stored upgrade level, counted from 1";
    EXPECT_EQ(TextIn(second, "Gem/Cost"), std::to_string(crossbow.ItemWorldObject()->Cost()));
    EXPECT_EQ(second.GetSprite(), crossbow.ItemSprite());

    second.GetComponent<Button>()->Click();
    // The keys count from 1 and the slots from 0, so the key 1 reports slot 0.
    Input::QueueKey(Key::Alpha1, true);
    rt.Frames(1);
    // The release is merely queued. No frame runs before the next press is queued behind it, so
    // the next frame gets both in that order.
    Input::QueueKey(Key::Alpha1, false);
    EXPECT_EQ(clicks, (std::vector<int32_t>{1, 0})) << "a tap on the second panel, then the key 1";

    // A panel the purse cannot pay for is greyed and takes no tap or key.
    Hud().ActivateItemMode(0, false);
    EXPECT_TRUE(Covered(axe));
    axe.GetComponent<Button>()->Click();
    Input::QueueKey(Key::Alpha1, true);
    rt.Frames(1);
    Input::QueueKey(Key::Alpha1, false);
    // Still the two clicks from before: neither the tap nor the key got through the cover.
    EXPECT_EQ(clicks.size(), 2u);
    Hud().ActivateItemMode(0, true);
    EXPECT_FALSE(Covered(axe));
    EXPECT_FALSE(Covered(second));

    // A new list replaces every panel; an empty one clears the strip.
    Hud().UpdateInventory({Item("Tesla")}, listener);
    rt.Frames(1);
    ASSERT_EQ(Hud().ItemsUI().size(), 1u);
    EXPECT_EQ(StripPanels(), 1u);
    EXPECT_EQ(Hud().ItemsUI()[0]->GetGameObject().Name(), "Tesla");
    Hud().UpdateInventory({}, listener);
    rt.Frames(1);
    EXPECT_TRUE(Hud().ItemsUI().empty());
    EXPECT_EQ(StripPanels(), 0u);
}

TEST_F(HudTest, TheEndPanelShowsTheWinOrTheLossWithAPulseWhileVibrationIsOn)
{
    // The expected pulses depend on the vibration setting and not on the result: a win and a loss
    // both give the same single pulse.
    const struct {
        bool Win, Vibration;
        std::vector<int64_t> Pulses;
    } cases[] = {{true, true, {120}}, {false, true, {120}}, {true, false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.Win ? "win" : "loss") + (c.Vibration ? ", vibration on" : ", vibration off"));
        // The panels are hidden again first, as a panel left open by the previous case would
        // satisfy the check without being shown.
        for (const char* panel : {"CompletePanel", "CompletePanel/Card/WinPanel", "CompletePanel/Card/LosePanel"})
            Find(panel).SetActive(false);
        GameConfig::SetVibration(c.Vibration);
        // The pulses are cleared for each case, so the list compared below holds those of this one
        // call.
        engine::Runtime::Instance().Vibration().ClearPulses();
        Hud().ShowCompletePanel(c.Win);
        EXPECT_TRUE(Find("CompletePanel").ActiveSelf());
        EXPECT_EQ(Find("CompletePanel/Card/WinPanel").ActiveSelf(), c.Win);
        EXPECT_EQ(Find("CompletePanel/Card/LosePanel").ActiveSelf(), !c.Win);
        EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), c.Pulses);
    }
}

TEST(HudNoticeTest, TheNoticeThatProgressIsNotSavedShowsOnceARun)
{
    // The run's store goes through a file system that can fail later, as a disk that fills.
    testing_support::FaultyVfs vfs;
    testing_support::GameTestRuntime rt;
    rt.Runtime().Scenes().LoadSceneNow("LevelScene");
    rt.Frames(1);
    // Searches anew on every call. The scene is loaded again further down, and a reference kept
    // from before would point to an object of the old scene.
    const auto find = [&rt](const std::string& path) -> GameObject& {
        for (GameObject* root : rt.Active().Roots()) {
            if (Transform* t = root->GetTransform().Find(path)) return t->GetGameObject();
        }
        throw std::logic_error("no " + path);
    };
    const auto shown = [&find] { return find("ProgressNotice/Panel").ActiveSelf(); };
    rt.Frames(30);
    EXPECT_FALSE(shown()) << "the test's store keeps what it is given";
    EXPECT_FALSE(find("ProgressNotice/Panel/Text").GetComponent<Text>()->Value.empty());

    // The disk fills: the store's writes fail.
    vfs.FailWrites(-1);
    // Setting a value gives the store something to write, which is how the failure comes to light.
    rt.Store().SetInt(Progress::CURRENT_STAGE, 2);
    rt.Frames(1);
    EXPECT_TRUE(shown());
    // A scene loaded meanwhile goes on showing it.
    rt.Runtime().Scenes().LoadSceneNow("LevelScene");
    rt.Frames(1);
    EXPECT_TRUE(shown());
    // These 480 frames are eight seconds, enough for the notice to run out.
    rt.Frames(60 * 8);
    EXPECT_FALSE(shown()) << "it goes after its seconds";
    // Another failing write and a fresh scene both give the notice a reason to return, yet it has
    // had its one showing.
    rt.Store().SetInt(Progress::CURRENT_STAGE, 3);
    rt.Runtime().Scenes().LoadSceneNow("LevelScene");
    rt.Frames(60);
    EXPECT_FALSE(shown()) << "and does not come back in that run";
    vfs.Clear();
}
