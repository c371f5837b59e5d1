/*
 * Exercises the item panel, the selection slot and the mob card as the shipped templates build
 * them, without the screens that own them. A test instantiates a template, initialises it as an
 * owner would, and then reads its labels and the flags of its children. Clicks go through the real
 * buttons, and a listener on OnClicked records the indices an owner would receive. Changes show at
 * once, so no frames are run.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/InventoryItemUI.h"
#include "game/ui/MobPanelUI.h"
#include "game/ui/SelectionItemUI.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using namespace game;

namespace {

// The game's own item panel, upgrade panel and slot templates, as their owners use them.
class ItemPanelsTest : public ::testing::Test {
protected:
    // Instantiates the template and returns the T on its root. The root must carry that component,
    // because the pointer is dereferenced as it is.
    template <class T>
    T& Make(const char* path)
    {
        return *Instantiate(rt.Runtime().Assets().LoadTemplate(path)).GetComponent<T>();
    }
    static std::string TextOf(const GameObject& root, const char* path)
    {
        const Transform* t = root.GetTransform().Find(path);
        // A missing label gives a marker text, so it cannot be mistaken for one that is empty.
        return t ? t->GetGameObject().GetComponent<Text>()->Value : "<none>";
    }
    static bool Shown(const GameObject& root, const char* path)
    {
        // Reads the child's own flag and ignores its parents. A child that does not exist counts
        // as not shown.
        const Transform* t = root.GetTransform().Find(path);
        return t && t->GetGameObject().ActiveSelf();
    }
    static std::shared_ptr<Sprite> Picture(const char* path)
    {
        // The sprite gets a path and nothing else, as the path is what the tests compare.
        auto sprite = std::make_shared<Sprite>();
        sprite->SetPath(path);
        return sprite;
    }

    testing_support::GameTestRuntime rt;
};

TEST_F(ItemPanelsTest, APanelShowsItsItemLevelFromOneUpgradePriceWithTheMoneyGlyphAndGemCost)
{
    auto& panel = Make<InventoryItemUI>("templates/ui/UpgradeItemUI.json");
    panel.Initialize(Picture("sprites/items/Axe.png"), "Axe", 3);
    // Levels are given from 0 and shown from 1, so level 0 reads as 1 here and level 4 as 5 on the
    // card below.
    panel.UpdatePanel(0, 150, 1);
    const GameObject& o = panel.GetGameObject();
    EXPECT_EQ(TextOf(o, "Name"), "Axe");
    EXPECT_EQ(TextOf(o, "Level/Value"), "1");
    EXPECT_EQ(TextOf(o, "Buy/Price"), "150 @");
    EXPECT_EQ(panel.GetSprite()->Path(), "sprites/items/Axe.png");
    panel.SetMaxText();
    EXPECT_EQ(TextOf(o, "Buy/Price"), "MAX");

    auto& card = Make<InventoryItemUI>("templates/ui/InventoryItemUI.json");
    card.Initialize(nullptr, "Saw", 0);
    // The gem cost is set before UpdatePanel and must survive it, as the check below reads 12
    // afterwards.
    card.SetGemCost(12);
    card.UpdatePanel(4, 0, 1);
    EXPECT_EQ(TextOf(card.GetGameObject(), "Gem/Cost"), "12");
    EXPECT_EQ(TextOf(card.GetGameObject(), "Level/Value"), "5");
    EXPECT_FALSE(Shown(card.GetGameObject(), "Picture")) << "without a picture the name alone tells the tower";
}

TEST_F(ItemPanelsTest, AGreyedPanelCannotBeClickedAndAClickHidesTheTutorialMarkBeforeTheOwnerHearsIt)
{
    auto& panel = Make<InventoryItemUI>("templates/ui/InventoryItemUI.json");
    panel.Initialize(nullptr, "Axe", 2);
    std::vector<int32_t> clicks;
    bool markSeenByOwner = true;
    // The listener notes the state of the mark at the moment it is called. Checking after the
    // click could not tell whether the mark went before or after the owner was told.
    panel.OnClicked.Add([&](int32_t index) {
        clicks.push_back(index);
        markSeenByOwner = panel.TutorialShown();
    });
    Button& button = *panel.GetComponent<Button>();

    // This is the panel component's own SetActive, which puts a cover over the panel instead of
    // switching its object off.
    panel.SetActive(false);
    EXPECT_TRUE(Shown(panel.GetGameObject(), "Cover"));
    button.Click();
    EXPECT_TRUE(clicks.empty());
    panel.SetActive(true);
    EXPECT_FALSE(Shown(panel.GetGameObject(), "Cover"));

    panel.ActivateTutorial(true);
    button.Click();
    // A single entry also proves that the click on the covered panel was not kept and delivered
    // later.
    EXPECT_EQ(clicks, std::vector<int32_t>{2});
    EXPECT_FALSE(markSeenByOwner);
    EXPECT_FALSE(panel.TutorialShown());

    panel.DestroyMode();
    EXPECT_TRUE(panel.Taken());
    panel.NormalMode();
    EXPECT_FALSE(panel.Taken());
}

TEST_F(ItemPanelsTest, InUpgradeModeOnlyThePurchaseButtonClicksAndOnlyWhileInteractable)
{
    auto& panel = Make<InventoryItemUI>("templates/ui/UpgradeItemUI.json");
    panel.Initialize(nullptr, "Axe", 1);
    std::vector<int32_t> clicks;
    panel.OnClicked.Add([&](int32_t index) { clicks.push_back(index); });
    ASSERT_NE(panel.PurchaseButton(), nullptr);
    EXPECT_FALSE(panel.PurchaseButton()->GetGameObject().ActiveSelf());

    // The mode swaps the two buttons: the panel's own stops working and the purchase button,
    // hidden until now, takes over.
    panel.UpgradeMode();
    EXPECT_FALSE(panel.GetComponent<Button>()->IsActiveAndEnabled());
    EXPECT_TRUE(panel.PurchaseButton()->IsActiveAndEnabled());
    panel.PurchaseButton()->Click();
    panel.SetInteractable(false);
    EXPECT_FALSE(panel.CanPurchase());
    // The second click must add nothing, which leaves the one entry from the click before
    // SetInteractable(false).
    panel.PurchaseButton()->Click();
    EXPECT_EQ(clicks, std::vector<int32_t>{1});
}

TEST_F(ItemPanelsTest, ASlotShowsItsTowerOrTheEmptyPlaceholderAndKeepsItsIndex)
{
    auto& slot = Make<SelectionItemUI>("templates/ui/SelectionItemUI.json");
    std::vector<int32_t> clicks;
    slot.OnClicked.Add([&](int32_t index) { clicks.push_back(index); });
    // A slot is empty as it comes from the template, before anything has initialised it.
    EXPECT_TRUE(slot.Empty());
    EXPECT_TRUE(Shown(slot.GetGameObject(), "Hammer"));

    slot.Initialize(Picture("sprites/items/Saw.png"), 2);
    EXPECT_FALSE(slot.Empty());
    EXPECT_FALSE(Shown(slot.GetGameObject(), "Hammer"));
    EXPECT_EQ(slot.Sprite()->Path(), "sprites/items/Saw.png");

    // Unselecting takes the picture away but leaves the index, so the click below still reports
    // slot 2.
    slot.Unselect();
    EXPECT_TRUE(slot.Empty());
    EXPECT_TRUE(Shown(slot.GetGameObject(), "Hammer"));
    slot.GetComponent<Button>()->Click();
    EXPECT_EQ(clicks, std::vector<int32_t>{2});
}

TEST_F(ItemPanelsTest, AMobCardShowsTheMobsNameAndPicture)
{
    auto& card = Make<MobPanelUI>("templates/ui/MobPanelUI.json");
    card.Initialize("Grunt", Picture("sprites/mobs/Grunt.png"));
    EXPECT_EQ(TextOf(card.GetGameObject(), "Name"), "Grunt");
    // The path is read from the Image in the card, which shows that the sprite has reached the
    // widget.
    EXPECT_EQ(card.GetGameObject().GetTransform().Find("Picture")->GetGameObject().GetComponent<Image>()->Picture->Path(),
              "sprites/mobs/Grunt.png");
}

} // namespace
