/*
 * Checks how a skin's price tag reacts to the player's money: its look, its answer to a tap and
 * the reading of the price from the label. Each shop test opens the hub with a chosen sum, then
 * inspects or taps items by name; the price parser is tested without a scene.
 */
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/ui/PriceTag.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

// The hub's skin shop open, with `money` to spend on skins of 150.
class PriceTagTest : public ::testing::Test {
protected:
    PriceTagTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}}) {}
    // Level and money are stored before the scene loads, so the hub starts with them.
    void Open(float money)
    {
        stage.SetProgress(1, 0);
        stage.Store().SetFloat(Progress::MONEY, money);
        stage.Load("LevelHub");
        stage.Press("Skins");
        stage.Frames(2);
    }
    GameObject& Item(const char* name) { return *stage.Active().FindObject(name); }
    PriceTag& Tag(const char* name) { return *Item(name).GetComponent<PriceTag>(); }
    const Text& Price(const char* name) { return *Item(name).GetTransform().Find("Lock/Cost")->GetGameObject().GetComponent<Text>(); }
    const Image& Picture(const char* name) { return *Item(name).GetTransform().Find("Picture")->GetGameObject().GetComponent<Image>(); }
    // Press and release fall in separate frames, so the item sees a full tap. The move is queued
    // first so that the press lands on the item's centre.
    void Tap(const char* name)
    {
        Vec2 min, max;
        Item(name).GetComponent<UiRect>()->ScreenRect(min, max);
        Input::QueuePointerMove((min + max) * 0.5f);
        Input::QueuePointerButton(true);
        stage.Frames(1);
        Input::QueuePointerButton(false);
        stage.Frames(1);
    }

    StageFixture stage;
};

} // namespace

TEST_F(PriceTagTest, ASkinTooDearIsDimmedWithARedPriceAndATapOnItFlashes)
{
    Open(100.0f);
    // An owned skin is not for sale, so its picture gives the undimmed colour to compare with.
    const Image& affordableLook = Picture("SkinClassic");
    ASSERT_TRUE(Tag("SkinKnight").Short());
    EXPECT_FALSE(Tag("SkinClassic").Short()) << "owned: not for sale";
    EXPECT_LT(Picture("SkinKnight").Color.r, affordableLook.Color.r);
    EXPECT_GT(Price("SkinKnight").Color.r, 0.9f);
    EXPECT_LT(Price("SkinKnight").Color.g, 0.5f);

    int refusals = 0;
    // OnRefused is static and the handler refers to a local counter, so it must be removed before
    // the test ends.
    const size_t token = PriceTag::OnRefused.Add([&refusals] { ++refusals; });
    Tap("SkinKnight");
    PriceTag::OnRefused.Remove(token);
    EXPECT_TRUE(Tag("SkinKnight").Flashing());
    EXPECT_EQ(refusals, 1);
    EXPECT_FLOAT_EQ(stage.Active().FindObjectOfType<CurrencySystem>()->Money(), 100.0f);
    stage.Frames(40);
    EXPECT_FALSE(Tag("SkinKnight").Flashing());
}

TEST_F(PriceTagTest, ASkinThePlayerCanPayLooksAsUsual)
{
    Open(400.0f);
    EXPECT_FALSE(Tag("SkinKnight").Short());
    EXPECT_EQ(Picture("SkinKnight").Color, Picture("SkinRanger").Color);
    Tap("SkinKnight");
    EXPECT_FALSE(Tag("SkinKnight").Flashing());
}

// A price of 0 and no price are different results: "0 @" yields 0, while text without a leading
// number yields nullopt.
TEST(PriceTagPriceTest, ThePriceIsTheNumberTheLabelStartsWith)
{
    EXPECT_EQ(PriceTag::PriceOf("150 @"), 150);
    EXPECT_EQ(PriceTag::PriceOf("0 @"), 0);
    EXPECT_EQ(PriceTag::PriceOf("MAX"), std::nullopt);
    EXPECT_EQ(PriceTag::PriceOf(""), std::nullopt);
}
