/*
 * Buys upgrades for one tower kind and checks the labels, the money, the saved progress, the
 * analytics lines, the vibration and the listeners left behind. SetUp puts the Saw into the
 * template store, which outlives any upgrade list opened over it. Open writes the level and the
 * balance first, then builds the currency system and the panel, and initializes the list last,
 * once its fields and item are set. A purchase writes its result to the settings store and leaves
 * the template's multiplier alone, so tests read the store to see what was bought. A test that
 * opens a second list destroys the first panel and runs a frame in between.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/economy/TowerParamsMultiplier.h"
#include "game/meta/TowerUpgradeManager.h"
#include "game/world/TowerBase.h"
#include "game/placeable/WorldObjectData.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::SetField;

namespace {

// The component's name followed by the Saw's specific key. The multiplier is stored under this
// text itself, and the level and cost keys are made from it.
constexpr const char* SAW = "TowerParamsMultiplierSaw";

// The game's upgrade list over one tower kind, the Saw: a tower of damage 10 whose upgrade
// starts at 100 and rises by 50 a level, adding 0.1 to the multiplier, authored cap 2.
class TowerUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        saw = &rt.Runtime().Assets().TemplateStore().CreateObject("Saw");
        auto* tower = saw->AddComponent<TowerBase>();
        // With a base of 10, a multiplier of 1.1 shows as a damage of 11.
        SetField(*tower, "_damage", 10.0f);
        SetField(*saw->AddComponent<WorldObjectData>(), "_itemName", std::string("Saw"));
        multiplier = saw->AddComponent<TowerParamsMultiplier>();
        SetField(*multiplier, "_specificKey", std::string("Saw"));
        item = InventoryItem(tower);
    }
    UpgradeType SawUpgrade(int32_t cap = 2, int32_t requiredLevel = 0) const
    {
        UpgradeType u;
        // Points at the template's component, not at that of a placed tower.
        u.StatMultiplier = multiplier;
        u.StartCost = 100;
        u.CostMultiplier = 50;
        u.DeltaStatMultiplier = 0.1f;
        u.MaxLevel = cap;
        u.RequiredPlayerLevel = requiredLevel;
        return u;
    }
    // A scene's upgrade list as the catalogue sets it up, with this balance and level.
    TowerUpgradeManager& Open(float money, int32_t level = 0, UpgradeType upgrade = {})
    {
        // A default argument cannot call a member function of the fixture, so an upgrade without a
        // multiplier means the usual Saw upgrade and is replaced here.
        if (!upgrade.StatMultiplier) upgrade = SawUpgrade();
        Progress::SetCurrentLevel(level);
        // Stored before the currency system is created, so that it starts from this balance.
        rt.Store().SetFloat(Progress::MONEY, money);
        // Each call makes a new currency and marker and points the members at them; the tests
        // destroy only the panel, so those of an earlier call stay in the scene.
        currency = rt.Scene().CreateObject("Currency").AddComponent<CurrencySystem>();
        attention = &rt.Scene().CreateObject("Attention");
        panel = &Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/UpgradesPanel.json"));
        auto* manager = panel->GetComponent<TowerUpgradeManager>();
        auto data = std::make_shared<UpgradeData>();
        data->SetUpgrades({upgrade});
        SetField(*manager, "_upgradeData", data);
        SetField(*manager, "currencySystem", currency);
        SetField(*manager, "_attentionObject", attention);
        manager->AddItem(item);
        // Comes last because the list is built from the upgrade data, the currency and the items
        // set above.
        manager->Initialize();
        return *manager;
    }
    InventoryItemUI& Panel(const TowerUpgradeManager& manager) const { return *manager.Items().at(0); }
    static std::string Price(const InventoryItemUI& p)
    {
        return p.PurchaseButton()->GetTransform().Find("Price")->GetGameObject().GetComponent<Text>()->Value;
    }
    static std::string Level(const InventoryItemUI& p)
    {
        return p.GetGameObject().GetTransform().Find("Level/Value")->GetGameObject().GetComponent<Text>()->Value;
    }
    // Reads the analytics file, one event per line, and cuts the trailing sequence number so that
    // lines can be compared as whole text: {"event":"a","seq":7} becomes {"event":"a"}. The search
    // runs from the end, so an earlier field of that name does no harm. A file that does not exist
    // gives an empty list.
    std::vector<std::string> Sent() const
    {
        std::vector<std::string> lines;
        std::ifstream in(rt.Dir().Path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.rfind(",\"seq\":")) + "}");
        return lines;
    }
    // A missing key reads as -1, which no stored level or price here equals.
    int32_t Int(const std::string& key) { return rt.Store().GetInt(key, -1); }

    // Declared first and so destroyed last, after the item and pointers that refer to its objects.
    testing_support::GameTestRuntime rt;
    GameObject* saw = nullptr;
    TowerParamsMultiplier* multiplier = nullptr;
    InventoryItem item;
    CurrencySystem* currency = nullptr;
    GameObject* attention = nullptr;
    GameObject* panel = nullptr;
};

} // namespace

TEST_F(TowerUpgradeTest, AtFirstThePanelShowsLevelOneAndTheStartPriceAndCanBeBoughtOnceTheMoneyCoversIt)
{
    // One below the price and exactly the price: a balance equal to the cost is enough.
    for (const float money : {99.0f, 100.0f}) {
        SCOPED_TRACE(money);
        TowerUpgradeManager& manager = Open(money);
        ASSERT_EQ(manager.Items().size(), 1u);
        EXPECT_EQ(Panel(manager).GetGameObject().Name(), "UpgradeSaw");
        EXPECT_EQ(Panel(manager).PurchaseButton()->GetGameObject().Name(), "BuySaw");
        EXPECT_EQ(Level(Panel(manager)), "1");
        EXPECT_EQ(Price(Panel(manager)), "100 @");
        EXPECT_EQ(Panel(manager).CanPurchase(), money >= 100.0f);
        EXPECT_EQ(attention->ActiveSelf(), money >= 100.0f);
        Destroy(*panel);
        // Gives the removal a frame to run before the next pass opens another list.
        rt.Frames(1);
    }
}

TEST_F(TowerUpgradeTest, APurchaseSpendsStoresTheLevelPriceAndMultiplierAndReportsTheFirstUpgradeOnce)
{
    GameConfig::SetVibration(true);
    TowerUpgradeManager& manager = Open(1000.0f);
    std::vector<StatMultiplier*> heard;
    manager.OnUpgradePurchased.Add([&](StatMultiplier* m) { heard.push_back(m); });
    Panel(manager).PurchaseButton()->Click();

    EXPECT_FLOAT_EQ(currency->Money(), 900.0f);
    // The stored level is 1 while the label below reads 2, since labels count from one. The next
    // price is 100 + 50 = 150.
    EXPECT_EQ(Int(Progress::LevelKey(SAW)), 1);
    EXPECT_EQ(Int(Progress::CostKey(SAW)), 150);
    EXPECT_FLOAT_EQ(rt.Store().GetFloat(SAW), 1.1f);
    EXPECT_FLOAT_EQ(multiplier->Multiplier(), 1.0f) << "the template keeps the value it has";
    EXPECT_EQ(Int(Progress::UPGRADE_FIRST_TIME), 1);
    // The comparison covers the order as well: the purchase comes first, then the first-time
    // event.
    EXPECT_EQ(Sent(), (std::vector<std::string>{
                          R"({"event":"tower_upgrade","params":{"upgrade_type":"TowerParamsMultiplierSaw","upgrade_level":1}})",
                          R"({"event":"upgrade_first_time","params":{"upgrade":1}})"}));
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), std::vector<int64_t>{70});
    EXPECT_EQ(heard, std::vector<StatMultiplier*>{multiplier});
    EXPECT_EQ(Level(Panel(manager)), "2");
    EXPECT_EQ(Price(Panel(manager)), "150 @");

    GameConfig::SetVibration(false);
    // The second purchase costs the raised price: 900 - 150 leaves 750, and the next price is 200.
    manager.TryPurchase(0);
    EXPECT_FLOAT_EQ(currency->Money(), 750.0f);
    EXPECT_EQ(Int(Progress::CostKey(SAW)), 200);
    // Two float steps of 0.1 need not land exactly on 1.2, hence the tolerance.
    EXPECT_NEAR(rt.Store().GetFloat(SAW), 1.2f, 1e-6f);
    // Two lines from the first purchase and one from this one.
    EXPECT_EQ(Sent().size(), 3u) << "the first-upgrade event is sent once";
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses().size(), 1u) << "no pulse with vibration off";
}

TEST_F(TowerUpgradeTest, APurchaseWithTooLittleMoneyChangesNothingAndSendsNothing)
{
    // Vibration is on, so the absence of a pulse at the end comes from the refusal and not from
    // the setting.
    GameConfig::SetVibration(true);
    TowerUpgradeManager& manager = Open(99.0f);
    manager.TryPurchase(0);
    manager.TryPurchase(1); // no such panel
    EXPECT_FLOAT_EQ(currency->Money(), 99.0f);
    // Asks whether the keys exist, not what they hold: a refused purchase may not write even a
    // starting value.
    for (const std::string& key : {Progress::LevelKey(SAW), Progress::CostKey(SAW), std::string(SAW),
                                   std::string(Progress::UPGRADE_FIRST_TIME)})
        EXPECT_FALSE(rt.Store().HasKey(key)) << key;
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(engine::Runtime::Instance().Vibration().Pulses().empty());
}

TEST_F(TowerUpgradeTest, TheCapRisesWithThePlayersLevelAndAStoredLevelAboveItShowsNoMaximum)
{
    // Authored cap 1: 1 on level 0, 3 on level 1.
    TowerUpgradeManager& first = Open(1000.0f, 0, SawUpgrade(1));
    // One purchase reaches the cap of 1, so the price gives way to MAX although 900 is left.
    first.TryPurchase(0);
    EXPECT_EQ(Price(Panel(first)), "MAX");
    EXPECT_FALSE(Panel(first).CanPurchase());
    Destroy(*panel);
    rt.Frames(1);

    rt.Store().SetInt(Progress::LevelKey(SAW), 1);
    TowerUpgradeManager& next = Open(1000.0f, 1, SawUpgrade(1));
    // The offered copy carries the raised cap, while the authored value handed to Open is still 1.
    EXPECT_EQ(next.Offered(0)->MaxLevel, 3);
    EXPECT_TRUE(Panel(next).CanPurchase());
    EXPECT_EQ(Price(Panel(next)), "150 @");
    Destroy(*panel);
    rt.Frames(1);

    // After the level jump lowered the level: five bought, cap 3.
    rt.Store().SetInt(Progress::LevelKey(SAW), 5);
    TowerUpgradeManager& jumped = Open(1000.0f, 1, SawUpgrade(1));
    EXPECT_FALSE(Panel(jumped).CanPurchase());
    // MAX is shown when the level equals the cap. Five is past three, so buying is refused even
    // with 1000 in hand, but the label is not MAX.
    EXPECT_NE(Price(Panel(jumped)), "MAX");
}

TEST_F(TowerUpgradeTest, AnUpgradeAboveThePlayersLevelIsHiddenButStillLightsTheMarker)
{
    for (const float money : {500.0f, 50.0f}) {
        SCOPED_TRACE(money);
        // The upgrade asks for player level 2 and the player is on level 0, so its panel stays
        // hidden at either balance; the marker follows the money alone.
        TowerUpgradeManager& manager = Open(money, 0, SawUpgrade(2, 2));
        EXPECT_FALSE(Panel(manager).GetGameObject().ActiveSelf());
        EXPECT_EQ(attention->ActiveSelf(), money >= 100.0f);
        Destroy(*panel);
        rt.Frames(1);
    }
}

TEST_F(TowerUpgradeTest, ATowerPlacedAfterAPurchaseUsesTheNewMultiplierAndTowersStandingKeepTheirs)
{
    TowerUpgradeManager& manager = Open(1000.0f);
    // Copied from the template before the purchase, so it carries the multiplier 1.0 from then on.
    auto& standing = *Instantiate(*saw).GetComponent<TowerBase>();
    manager.TryPurchase(0);
    auto& placed = *Instantiate(*saw).GetComponent<TowerBase>();
    // Both load after the purchase, so the different results come only from when each tower was
    // created.
    standing.LoadParamsUpgrades();
    placed.LoadParamsUpgrades();
    EXPECT_FLOAT_EQ(standing.GetComponent<TowerParamsMultiplier>()->Multiplier(), 1.0f);
    EXPECT_FLOAT_EQ(standing.Damage(), 10.0f);
    EXPECT_FLOAT_EQ(placed.GetComponent<TowerParamsMultiplier>()->Multiplier(), 1.1f);
    EXPECT_FLOAT_EQ(placed.Damage(), 11.0f);
}

TEST_F(TowerUpgradeTest, ThePanelsLeaveNoListenerBehindOnTheTemplateOrTheCurrency)
{
    Open(1000.0f);
    EXPECT_EQ(multiplier->OnMultiplierChanged.Count(), 1u);
    EXPECT_EQ(currency->OnMoneyDecreased.Count(), 1u);
    Destroy(*panel);
    rt.Frames(1);
    EXPECT_EQ(multiplier->OnMultiplierChanged.Count(), 0u) << "the template outlives the scene";
    // Only the panel was destroyed, so the currency system is still there to be asked.
    EXPECT_EQ(currency->OnMoneyDecreased.Count(), 0u);
}

TEST_F(TowerUpgradeTest, AnItemWithoutAnUpgradeGetsNoPanelSoTheOthersKeepTheirs)
{
    // This tower has no multiplier component and no upgrade in the data. The list is set up by
    // hand because Open adds the Saw alone.
    GameObject& other = rt.Runtime().Assets().TemplateStore().CreateObject("Other");
    auto* plain = other.AddComponent<TowerBase>();
    rt.Store().SetFloat(Progress::MONEY, 1000.0f);
    currency = rt.Scene().CreateObject("Currency").AddComponent<CurrencySystem>();
    panel = &Instantiate(rt.Runtime().Assets().LoadTemplate("templates/ui/UpgradesPanel.json"));
    auto* manager = panel->GetComponent<TowerUpgradeManager>();
    auto data = std::make_shared<UpgradeData>();
    data->SetUpgrades({SawUpgrade()});
    SetField(*manager, "_upgradeData", data);
    SetField(*manager, "currencySystem", currency);
    // Added ahead of the Saw on purpose: the Saw is the second item but must get the first panel.
    manager->AddItem(InventoryItem(plain));
    manager->AddItem(item);
    manager->Initialize();
    ASSERT_EQ(manager->Items().size(), 1u);
    // The click has to reach the Saw's upgrade although its panel and item positions differ, and
    // the stored level shows that it did.
    manager->Items()[0]->PurchaseButton()->Click();
    EXPECT_EQ(Int(Progress::LevelKey(SAW)), 1);
}
