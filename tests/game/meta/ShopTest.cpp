/*
 * Exercises buying, selecting and wearing skins, first on the shop sheet alone and then in whole
 * scenes. In the fixture, Open() saves a balance, creates currency, shop and player, and runs a
 * frame; pressing a card then shows up in the balance, the saved keys, the highlight frame, the
 * recorded selections and the active model. Tests that need an earlier purchase or selection must
 * write its keys before Open(), since the shop reads them as it starts. The scene tests check that
 * a saved skin carries over, and let an autoplayer shop and choose portals.
 */
#include "engine/anim/Animator.h"
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/meta/PlayerSkins.h"
#include "game/meta/Shop.h"
#include "game/meta/ShopItem.h"
#include "game/drivers/AutoPlayer.h"
#include "game/player/PlayerParameters.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/StageFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The game's skin shop sheet with a currency, and a player of three models that follows it.
class ShopTest : public ::testing::Test {
protected:
    // Everything made before the first frame, as in a scene: the player hears the shop's start.
    void Open(float money)
    {
        rt.Store().SetFloat(Progress::MONEY, money);
        currency = Instantiate(rt.Runtime().Assets().LoadTemplate("templates/Currency.json")).GetComponent<CurrencySystem>();
        shop = Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/SkinShop.json")).GetComponent<Shop>();
        frame = shop->GetGameObject().GetTransform().Find("Sheet/Frame/SelectFrame");
        // The player subscribes through its PlayerSkins component, so it has to exist before the
        // frame in which the shop announces the starting selection.
        MakePlayer();
        // Records the starting selection as well, so the expected lists begin with it unless no
        // item was selected.
        shop->OnItemSelected.Add([this](int32_t index) { selections.push_back(index); });
        rt.Frames(1);
        shop->GetGameObject().GetTransform().Find("Sheet")->GetGameObject().SetActive(true);
    }
    void MakePlayer()
    {
        GameObject& player = rt.Scene().CreateObject("Player");
        // Kept inactive until the shop and the models are assigned, so PlayerSkins becomes active
        // fully wired.
        player.SetActive(false);
        std::vector<GameObject*> models;
        for (int i = 0; i < 3; ++i) {
            GameObject& model = rt.Scene().CreateObject("Model" + std::to_string(i), &player.GetTransform());
            model.AddComponent<Animator>();
            // Model 0 is the one shown by default, so a test that expects 0 also covers the case
            // where nothing switched models.
            model.SetActive(i == 0);
            models.push_back(&model);
        }
        parameters = player.AddComponent<PlayerParameters>();
        auto* skins = player.AddComponent<PlayerSkins>();
        SetField(*skins, "_shop", shop);
        SetField(*skins, "_skins", models);
        player.SetActive(true);
        // The local vector hides the member of the same name, hence the explicit this.
        this->models = models;
    }
    ShopItem& Item(const std::string& name)
    {
        return *shop->GetGameObject().GetTransform().Find("Sheet/Frame/Items/" + name)->GetGameObject().GetComponent<ShopItem>();
    }
    void Press(const std::string& name) { Item(name).GetComponent<Button>()->Click(); }
    static bool Locked(const ShopItem& item) { return item.lockImage->ActiveSelf(); }
    // The highlight frame's parent, and whether it lies first (behind the item's parts).
    std::string Highlighted() const
    {
        // Selecting an item moves the frame under it as its first child; any other position adds a
        // suffix and fails a plain name comparison.
        const Transform* parent = frame->Parent();
        return parent->GetGameObject().Name() + (parent->GetChild(0) == frame ? "" : " (not first)");
    }
    int ShownModel() const
    {
        // Returns the index of the single active model, -1 for none and -2 for more than one, so a
        // model that was left on fails the test instead of being overlooked.
        int shown = -1;
        for (size_t i = 0; i < models.size(); ++i) {
            if (models[i]->ActiveSelf()) shown = shown == -1 ? static_cast<int>(i) : -2;
        }
        return shown;
    }
    std::vector<std::string> SkinEvents()
    {
        // Flushed first so that events still held in memory are in the file when it is read.
        engine::Runtime::Instance().Analytics().Flush();
        std::vector<std::string> found;
        for (const std::string& line : testing_support::Lines(testing_support::ReadFile(rt.Dir().Path() / "analytics.jsonl")))
            if (line.find("skin_purchased") != std::string::npos) found.push_back(line);
        return found;
    }

    // Vibration is a global setting that one test turns on; switching it off here keeps it from
    // reaching later tests, even when that test stops early on a failed assertion.
    ~ShopTest() override { GameConfig::SetVibration(false); }

    testing_support::GameTestRuntime rt;
    CurrencySystem* currency = nullptr;
    Shop* shop = nullptr;
    const Transform* frame = nullptr;
    PlayerParameters* parameters = nullptr;
    std::vector<GameObject*> models;
    std::vector<int32_t> selections;
};

} // namespace

TEST_F(ShopTest, AFreshInstallOwnsAndWearsTheFirstItemAndPricesTheRestWithTheMoneyGlyph)
{
    Open(0.0f);
    const int32_t price = shop->ItemCost();
    ASSERT_GT(price, 0);
    ASSERT_GE(shop->Items().size(), 4u) << "at least four skins";
    for (const engine::Ref<ShopItem>& item : shop->Items()) {
        // Only index 0 is unlocked on a fresh install, yet its card carries the price text like
        // the others.
        EXPECT_EQ(Locked(*item), item->index != 0) << item->GetGameObject().Name();
        EXPECT_EQ(item->costText->Value, std::to_string(price) + " @");
    }
    // The first item's ownership is saved at the start, but its selection is not: the selected key
    // stays absent until a card is pressed, and the shop falls back to item 0.
    EXPECT_EQ(rt.Store().GetInt(Progress::PurchasedKey("Skin", 0), 0), 1);
    EXPECT_FALSE(rt.Store().HasKey(Progress::SelectedKey("Skin")));
    EXPECT_EQ(selections, (std::vector<int32_t>{0}));
    EXPECT_EQ(Highlighted(), "SkinClassic");
    EXPECT_EQ(ShownModel(), 0);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceOwnsSelectsSavesPulsesAndReports)
{
    GameConfig::SetVibration(true);
    Open(0.0f);
    // Starting from 0, this leaves exactly the price, the smallest balance that must be accepted.
    currency->AddMoney(static_cast<float>(shop->ItemCost()));
    // Drops pulses from opening the shop and gaining money, so the single one expected below
    // belongs to the purchase.
    engine::Runtime::Instance().Vibration().ClearPulses();
    Press("SkinRanger");
    EXPECT_EQ(currency->Money(), 0.0f);
    EXPECT_FALSE(Locked(Item("SkinRanger")));
    EXPECT_EQ(rt.Store().GetInt(Progress::PurchasedKey("Skin", 2), 0), 1);
    EXPECT_EQ(rt.Store().GetInt(Progress::SelectedKey("Skin"), -1), 2);
    // The 0 comes from the shop's start and the 2 from the press.
    EXPECT_EQ(selections, (std::vector<int32_t>{0, 2}));
    EXPECT_EQ(Highlighted(), "SkinRanger");
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), (std::vector<int64_t>{70}));
    ASSERT_EQ(SkinEvents().size(), 1u);
    EXPECT_NE(SkinEvents()[0].find("\"index\":2"), std::string::npos) << SkinEvents()[0];
    EXPECT_EQ(ShownModel(), 2);
    // The parameters must follow the model: keeping the old animator would drive a model that is
    // no longer shown.
    EXPECT_EQ(parameters->AnimController(), models[2]->GetComponent<Animator>()) << "the new model's animator";
}

TEST_F(ShopTest, AShortBalanceChangesNothing)
{
    Open(0.0f);
    // One coin below the price, the largest whole balance that must be refused.
    currency->AddMoney(static_cast<float>(shop->ItemCost() - 1));
    Press("SkinKnight");
    EXPECT_TRUE(Locked(Item("SkinKnight")));
    EXPECT_EQ(currency->Money(), static_cast<float>(shop->ItemCost() - 1));
    EXPECT_FALSE(rt.Store().HasKey(Progress::PurchasedKey("Skin", 1)));
    EXPECT_FALSE(rt.Store().HasKey(Progress::SelectedKey("Skin")));
    EXPECT_EQ(selections, (std::vector<int32_t>{0}));
    EXPECT_EQ(Highlighted(), "SkinClassic");
    EXPECT_TRUE(SkinEvents().empty());
}

TEST_F(ShopTest, PressingTheSelectedItemSelectsItAgainWithoutChangingTheModel)
{
    // Both keys are needed for a returning player: one marks the item as owned, the other as worn.
    rt.Store().SetInt(Progress::PurchasedKey("Skin", 1), 1);
    rt.Store().SetInt(Progress::SelectedKey("Skin"), 1);
    Open(1000.0f);
    EXPECT_EQ(ShownModel(), 1) << "the saved skin from the first frame";
    EXPECT_EQ(Highlighted(), "SkinKnight");
    // Remembered to show that selecting the worn skin again leaves the same animator in place.
    Animator* worn = parameters->AnimController();
    Press("SkinKnight");
    // The second 1 is the press: listeners are told even when the selection does not change, so
    // they must cope with a repeat.
    EXPECT_EQ(selections, (std::vector<int32_t>{1, 1}));
    EXPECT_EQ(rt.Store().GetInt(Progress::SelectedKey("Skin"), -1), 1);
    EXPECT_EQ(ShownModel(), 1);
    EXPECT_EQ(parameters->AnimController(), worn);
    EXPECT_EQ(currency->Money(), 1000.0f) << "an owned item costs nothing";
    Press("SkinClassic");
    EXPECT_EQ(ShownModel(), 0);
    EXPECT_EQ(Highlighted(), "SkinClassic");
}

TEST_F(ShopTest, ASavedSelectionOfNoItemSelectsNothingAtTheStart)
{
    // Index 9 matches no card. The shop neither announces a selection nor falls back to item 0,
    // and the player keeps the model that was active by default.
    rt.Store().SetInt(Progress::SelectedKey("Skin"), 9);
    Open(0.0f);
    EXPECT_TRUE(selections.empty());
    EXPECT_EQ(Highlighted(), "Frame (not first)") << "the highlight stays where it was authored";
    EXPECT_EQ(ShownModel(), 0);
}

TEST(ShopScenesTest, TheSavedSkinIsWornInTheHubTheLevelAndTheArenaWithItsOwnAnimatorAndHand)
{
    testing_support::StageFixture stage({{testing_support::StageFixture::QuietStage()}});
    // Level 1 lies past the only level, so the whole list counts as played.
    stage.SetProgress(1, 0);
    stage.Store().SetInt(Progress::PurchasedKey("Skin", 3), 1);
    stage.Store().SetInt(Progress::SelectedKey("Skin"), 3);
    for (const char* scene : {"LevelHub", "LevelScene", "EndlessLevelScene"}) {
        SCOPED_TRACE(scene);
        stage.Load(scene);
        GameObject* player = stage.Active().FindObject("Player");
        ASSERT_NE(player, nullptr);
        const auto* skins = player->GetComponent<PlayerSkins>();
        ASSERT_EQ(skins->Skins().size(), 4u);
        // Exactly one model may be active; the index in the message names the one that is wrong.
        for (size_t i = 0; i < skins->Skins().size(); ++i) EXPECT_EQ(skins->Skins()[i]->ActiveSelf(), i == 3) << i;
        GameObject& worn = *skins->Skins()[3];
        EXPECT_EQ(player->GetComponent<PlayerParameters>()->AnimController(), worn.GetComponent<Animator>());
        // The weapon shows in the worn hand while it is not flying (in the arena the player may
        // already throw at a pot near the start).
        const GameObject* boomerang = stage.Active().FindObject("Boomerang");
        const bool flying = boomerang && boomerang->ActiveSelf();
        // Exactly one of the two may be visible: the weapon in the hand or the one in flight. A
        // scene without an active boomerang counts as not flying, so the hand must hold it.
        EXPECT_NE(worn.GetTransform().Find("HandR/Grip/Weapon")->GetGameObject().ActiveSelf(), flying)
            << "the weapon in the worn hand";
    }
}

TEST(ShopScenesTest, TheAutoplayerBuysOneSkinInTheHubAndWalksOnThroughTheLevelPortal)
{
    // Two levels, the second one next: the arena is still closed.
    const std::string quiet = testing_support::StageFixture::QuietStage();
    testing_support::StageFixture stage({{quiet}, {quiet}});
    stage.SetProgress(1, 0);
    // Enough for two skins at the authored price of 150, so stopping after one is the autoplayer's
    // choice and not a lack of money.
    stage.Store().SetFloat(Progress::MONEY, 400.0f);
    AutoPlayer autoplayer(3);
    stage.Runtime().SetBeforeInput([&autoplayer](int64_t frame) { autoplayer.Step(frame); });
    stage.Load("LevelHub");
    // Read while the hub is loaded, because the shop is looked up in the active scene, which
    // changes below.
    const float price = static_cast<float>(stage.Active().FindObjectOfType<Shop>()->ItemCost());
    // The frame limit ends the wait if the autoplayer never leaves the hub; the scene check below
    // then fails instead of the test hanging.
    for (int i = 0; i < 1800 && stage.Active().Name() == "LevelHub"; ++i) stage.Frames(1);
    EXPECT_EQ(stage.Active().Name(), "LevelScene");
    EXPECT_EQ(stage.Store().GetInt(Progress::PurchasedKey("Skin", 1), 0), 1);
    EXPECT_FALSE(stage.Store().HasKey(Progress::PurchasedKey("Skin", 2))) << "one skin a visit";
    EXPECT_EQ(stage.Store().GetInt(Progress::SelectedKey("Skin"), 0), 1);
    EXPECT_EQ(stage.Store().GetFloat(Progress::MONEY, 0.0f), 400.0f - price);
    // The callback refers to the local autoplayer, which is destroyed before the stage, so it is
    // removed first.
    stage.Runtime().SetBeforeInput({});
}

// Once the whole level list is played the hub opens the arena: the autoplayer plays it the
// first time it finds it open in a run, and takes the level portal after that.
TEST(ShopScenesTest, TheAutoplayerPlaysTheOpenArenaOnceAndThenGoesOnWithTheLevels)
{
    testing_support::StageFixture stage({{testing_support::StageFixture::QuietStage()}});
    stage.SetProgress(1, 0);
    AutoPlayer autoplayer(3);
    stage.Runtime().SetBeforeInput([&autoplayer](int64_t frame) { autoplayer.Step(frame); });
    // One autoplayer serves both rounds, since it has to remember the arena visit: the same hub
    // must lead to the arena first and to the level second.
    for (const char* next : {"EndlessLevelScene", "LevelScene"}) {
        SCOPED_TRACE(next);
        stage.Load("LevelHub");
        for (int i = 0; i < 1800 && stage.Active().Name() == "LevelHub"; ++i) stage.Frames(1);
        EXPECT_EQ(stage.Active().Name(), next);
        stage.Frames(30); // the autoplayer sees the scene it reached
    }
    stage.Runtime().SetBeforeInput({});
}
