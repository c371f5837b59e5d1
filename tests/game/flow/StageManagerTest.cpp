/*
 * Plays generated stages through StageManager, from the start control to the win or loss, and
 * reads the outcome from the store, the HUD and the analytics lines. Progress is stored first
 * because loading the level scene picks the layout from it; the start control then wires the
 * stage. Except in the tutorial stage, deaths are reported straight to the manager, which makes
 * the order of events exact without a fight. Once the last mob is reported the win is paid and
 * saved, and CompleteStage later shows the panel. Losses come from damage to the player or an
 * essential, and a stage ends only once.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/flow/StageManager.h"
#include "game/map/MapHandler.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/Bullet.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/player/PlayerInventory.h"
#include "game/world/EssentialObject.h"
#include "game/placeable/HealthHandler.h"
#include "game/world/PortalObject.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/StageFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::StageFixture;

namespace {

const std::vector<std::string> FIELD = StageFixture::Field();

// One mob per spawner by default, released slowly enough that none comes while a test runs.
std::string Wave(int mobs = 1) { return std::to_string(mobs) + " x templates/mobs/Grunt.json over 30"; }

// A stage with spawners of the given indices (each of one mob, or `mobs[i]`) and a lighthouse.
std::string StageMap(const std::vector<int>& indices, const std::vector<int>& mobs = {})
{
    std::string objects = StageFixture::Lighthouse(10, 3, 2);
    // The first argument steps up from 20, and the third cycles through 0 to 4. A spawner without
    // an entry in mobs gets one mob: indices {2, 1, 0, 1} with mobs {1, 2, 1, 1} give only the
    // second spawner two.
    for (size_t i = 0; i < indices.size(); ++i) {
        objects += ", " + StageFixture::Spawner(20 + static_cast<int>(i), 9, static_cast<int>(i % 5), indices[i],
                                               Wave(i < mobs.size() ? mobs[i] : 1));
    }
    return StageFixture::Map(FIELD, objects);
}

// Base of the stage tests. The outer list holds levels and the inner one the maps of a level's
// stages. By default level 0 has one spawner and level 1 has two, of index 0 and 1, so level 1 can
// show one group following another.
class StageManagerTest : public ::testing::Test {
protected:
    explicit StageManagerTest(std::vector<std::vector<std::string>> levels = {{StageMap({0})}, {StageMap({0, 1})}})
        : stage(levels)
    {
    }

    void Start(int32_t level, int32_t stageIndex)
    {
        stage.SetProgress(level, stageIndex);
        stage.Load("LevelScene");
        Press("Start");
    }
    void Press(const std::string& name) { stage.Press(name); }
    bool Shown(const std::string& name)
    {
        const GameObject* o = stage.Active().FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    std::string TextOf(const std::string& path)
    {
        GameObject* hud = stage.Active().FindObject("Hud");
        Transform* t = hud ? hud->GetTransform().Find(path) : nullptr;
        return t ? t->GetGameObject().GetComponent<Text>()->Value : std::string("<none>");
    }
    // Reports every mob of a spawner destroyed, as its mobs' deaths would.
    void DestroyAll(MobCreator& creator)
    {
        // The manager counts deaths per spawner, so the tests pass null for the mob itself. The
        // reports must not change GetMobsCount, which is read again on each pass.
        for (int i = 0; i < creator.GetMobsCount(); ++i) Manager().MobDestroyed(nullptr, &creator);
    }
    StageManager& Manager() { return stage.Stage(); }
    std::vector<MobCreator*> Spawners()
    {
        std::vector<MobCreator*> all;
        stage.Active().FindObjectsOfType(all);
        return all;
    }
    PlayerHealthHandler& PlayerHealth() { return *stage.Active().FindObjectOfType<PlayerHealthHandler>(); }
    // -1 stands for a key that was not stored, which keeps it apart from a stored level or stage
    // 0.
    int32_t Stored(const char* key) { return stage.Store().GetInt(key, -1); }
    // The analytics lines of one event.
    std::vector<std::string> Reported(const std::string& event)
    {
        std::vector<std::string> found;
        for (const std::string& line : stage.AnalyticsLines()) {
            if (line.find("\"event\":\"" + event + "\"") != std::string::npos) found.push_back(line);
        }
        return found;
    }

    StageFixture stage;
};

// Three levels, told apart by their spawner index; the first has its tutorial mark.
class WrapTest : public StageManagerTest {
protected:
    WrapTest()
        : StageManagerTest({{StageFixture::Map(FIELD, StageFixture::Spawner(20, 9, 0, 0, Wave()) + ", " +
                                                        StageFixture::Tutorial(30, 5, 2, "templates/towers/Crossbow.json"))},
                            {StageMap({4})},
                            {StageMap({8})}})
    {
    }
};

} // namespace

TEST_F(WrapTest, RepeatedPassesWrapTheLevelListAndStrengthenMobsAndPlayer)
{
    // Three levels: 7 / 3 leaves two finished passes and 7 mod 3 picks level 1, whose one spawner
    // has index 4.
    Start(7, 0);
    EXPECT_EQ(stage.Active().FindObjectOfType<MapHandler>()->Layout()->Name(), "T1-0") << "level index 7 mod 3";
    EXPECT_EQ(Manager().GetRepeatLevelsCount(), 2);
    EXPECT_FLOAT_EQ(Manager().ParamsMultiplier(), 3.0f) << "7 / 3 + 1";
    EXPECT_FLOAT_EQ(PlayerHealth().MaxHealth(), 30.0f * 2.5f) << "1 + 2 x 0.75";
    MobCreator& spawner = *Spawners().at(0);
    // That spawner has index 4, so the first group is the lowest index present and need not be 0.
    EXPECT_TRUE(spawner.Generating()) << "past level 0 the stage starts its first group";
    spawner.CreateMob();
    stage.Frames(1);
    const MobBase* mob = stage.Active().FindObjectOfType<MobBase>();
    ASSERT_NE(mob, nullptr) << "the preview has none";
    EXPECT_FLOAT_EQ(mob->Health(), 14.0f * 3.0f) << "the Grunt's health times the multiplier";
    EXPECT_EQ(Manager().LevelMobsCount(), 1);
}

TEST_F(WrapTest, OnLevelZeroOnlyTheTutorialMarkStartsTheStage)
{
    Start(0, 0);
    // Level 0 is a case of its own: 0 / 3 + 1 would give 1, but its mobs get half strength while
    // the player keeps the plain 30.
    EXPECT_FLOAT_EQ(Manager().ParamsMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(PlayerHealth().MaxHealth(), 30.0f);
    EXPECT_FALSE(Spawners().at(0)->Generating()) << "the start control starts nothing on level 0";
    EXPECT_TRUE(Shown("TutorialMark"));
    EXPECT_FALSE(Shown("TowersPanel")) << "the start control hides the towers panel";
    EXPECT_TRUE(Shown("ProtectPanel"));
}

TEST_F(WrapTest, LaterPassesOfTheFirstLevelTakeItsTutorialMarksAway)
{
    // On level 3 (the first level's layouts again) the mark would restart finished spawners.
    Start(3, 0);
    EXPECT_EQ(stage.Active().FindObjectOfType<MapHandler>()->Layout()->Name(), "T0-0");
    EXPECT_FALSE(Shown("TutorialMark"));
}

TEST_F(StageManagerTest, TheStartControlWiresTheStageOnce)
{
    stage.SetProgress(1, 0);
    stage.Load("LevelScene");
    EXPECT_TRUE(Shown("TowersPanel")) << "the stage waits for the start control";
    EXPECT_FALSE(Spawners().at(0)->Generating());
    EXPECT_EQ(TextOf("LevelCaption"), "Level 2-1");
    Manager().StartStage();
    Manager().StartStage();
    // The default level 1 has two spawners of one mob each; counting them on both starts would
    // give 4.
    EXPECT_EQ(Manager().MobsCount(), 2) << "a second start counts nothing twice";
    EXPECT_FALSE(Manager().EndPortal()->IsOpen());
    EXPECT_EQ(Reported("level_start").size(), 1u);
}

namespace {

// Level to PerLevel are the inputs and the rest is expected. The rewards agree with (StartReward +
// PerLevel x (Level + 1)) / 5 with the fraction dropped: (100 + 50 x 3) / 5 = 50 on level 2, (100
// + 50 x 4) / 5 = 60 on level 3, and 7 / 5 = 1 on level 1. The stage played makes no difference.
struct RewardCase {
    int32_t Level, Stage, StartReward, PerLevel;
    int32_t Reward, StoredLevel, StoredStage;
    const char* Next;
};

} // namespace

class RewardTest : public StageManagerTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    RewardTest() : StageManagerTest({{StageMap({0})}, {StageMap({0})}, {StageMap({0})}, {StageMap({0})}}) {}
};

TEST_P(RewardTest, TheLastMobPaysSavesAndDecidesWhereTheNextControlLeads)
{
    const RewardCase c = GetParam();
    Start(c.Level, c.Stage);
    testing_support::SetField(Manager(), "_startLevelReward", c.StartReward);
    testing_support::SetField(Manager(), "_moneyForLevel", c.PerLevel);
    DestroyAll(*Spawners().at(0));

    EXPECT_EQ(Manager().CollectedMoney(), c.Reward);
    EXPECT_FLOAT_EQ(stage.Active().FindObjectOfType<CurrencySystem>()->Money(), static_cast<float>(c.Reward));
    EXPECT_EQ(Stored(Progress::CURRENT_LEVEL), c.StoredLevel) << "saved before the portal is entered";
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), c.StoredStage);
    EXPECT_TRUE(Manager().EndPortal()->IsOpen());
    EXPECT_FALSE(GameConfig::Pause());
    const auto finish = Reported("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_NE(finish[0].find("\"result\":\"win\""), std::string::npos) << finish[0];

    // The win has two steps. The last death pays, saves, reports and opens the portal while the
    // game runs on; only this call pauses it and shows the panel.
    Manager().CompleteStage();
    EXPECT_TRUE(GameConfig::Pause());
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_FALSE(Shown("LosePanel"));
    EXPECT_EQ(TextOf("CompletePanel/Card/Stats/Money"), "Money Earned: <color=yellow>" + std::to_string(c.Reward) + "</color>");
    EXPECT_EQ(TextOf("CompletePanel/Card/Stats/Kills"), "Mobs Killed:  <color=red>1</color>");
    Press("NextStageButton");
    stage.Frames(60);
    EXPECT_EQ(stage.Active().Name(), c.Next);
}

// Winning stage 0, 1 or 2 stores the same level with the next stage and leads to the level scene.
// Stage 4 is the last of five, so its win stores level 4, stage 0, and leads to the hub.
INSTANTIATE_TEST_SUITE_P(Cases, RewardTest,
                         ::testing::Values(RewardCase{2, 0, 100, 50, 50, 2, 1, "LevelScene"},
                                           RewardCase{1, 1, 7, 0, 1, 1, 2, "LevelScene"},
                                           RewardCase{3, 2, 100, 50, 60, 3, 3, "LevelScene"},
                                           RewardCase{3, 4, 100, 50, 60, 4, 0, "LevelHub"}));

class LossTest : public StageManagerTest {
protected:
    // Three mobs per spawner, so that one reported death counts as a kill without winning the
    // stage.
    LossTest() : StageManagerTest({{StageMap({0}, {3})}, {StageMap({0}, {3})}, {StageMap({0}, {3})}}) {}
};

TEST_F(LossTest, ALossStoresTheFirstStageOfTheSameLevelAndShowsTheKillsSoFar)
{
    Start(2, 3);
    Manager().MobDestroyed(nullptr, Spawners().at(0));
    PlayerHealth().DoDamage(1000.0f, false);

    EXPECT_TRUE(GameConfig::Pause());
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 0);
    EXPECT_EQ(Stored(Progress::CURRENT_LEVEL), 2);
    EXPECT_EQ(TextOf("CompletePanel/Card/Stats/Kills"), "Mobs Killed:  <color=red>1</color>");
    EXPECT_EQ(TextOf("CompletePanel/Card/Stats/Money"), "Money Earned: <color=yellow>0</color>");
    EXPECT_FALSE(Shown("CompletePanel")) << "the panel waits for the player to shrink";
    // The pause is already on, so the shrinking player and the panel have to go on in spite of it.
    stage.Frames(600);
    EXPECT_TRUE(Shown("LosePanel"));
    EXPECT_FALSE(Shown("WinPanel"));

    // The essential going too changes nothing more: the stage has ended.
    stage.Active().FindObjectOfType<EssentialObject>()->GetComponent<HealthHandler>()->DoDamage(1e6f, false);
    // Ninety frames are more than the second that passes between the loss of an essential and the
    // failure it causes, so a second failure would have shown.
    stage.Frames(90);
    const auto finish = Reported("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_NE(finish[0].find("\"result\":\"lose\""), std::string::npos) << finish[0];
    Press("ContinueButton");
    stage.Frames(60);
    EXPECT_EQ(stage.Active().Name(), "LevelHub") << "after a loss the next control leads to the hub";
}

namespace {

// Spawners authored out of order: index 2, two of index 1 (the first with two mobs), index 0.
class GroupTest : public StageManagerTest {
protected:
    // One level with two stages. Started as level 1 it wraps to this one, since 1 mod 1 is 0, and
    // so avoids level 0, where the start control starts no group.
    GroupTest() : StageManagerTest({{StageMap({0}), StageMap({2, 1, 0, 1}, {1, 2, 1, 1})}}) {}

    MobCreator& OfIndex(int32_t index, int nth = 0)
    {
        for (const auto& c : Manager().Creators()) {
            // nth drops only when the index matches, as the right side runs only then. OfIndex(1,
            // 1) passes the first spawner of index 1, taking nth to 0, and returns the second.
            if (c->Index() == index && nth-- == 0) return *c;
        }
        throw std::logic_error("no such spawner");
    }
    std::string Countdown() { return TextOf("NextWavePanel/Time"); }
};

} // namespace

TEST_F(GroupTest, AGroupStartsWhenEveryMobOfTheGroupBeforeIsGoneAndTheCountdownOnlyShows)
{
    Start(1, 1);
    const auto& creators = Manager().Creators();
    ASSERT_EQ(creators.size(), 4u);
    for (size_t i = 1; i < creators.size(); ++i) EXPECT_LE(creators[i - 1]->Index(), creators[i]->Index()) << "sorted";
    EXPECT_TRUE(OfIndex(0).Generating());
    EXPECT_FALSE(OfIndex(1).Generating());
    EXPECT_FALSE(Shown("NextWavePanel"));

    DestroyAll(OfIndex(0));
    EXPECT_TRUE(OfIndex(1, 0).Generating());
    EXPECT_TRUE(OfIndex(1, 1).Generating());
    EXPECT_FALSE(OfIndex(2).Generating());
    EXPECT_TRUE(Shown("NextWavePanel"));
    stage.Frames(300);
    // Ten seconds less 300 frames leaves about five, and the text drops the part second, hence
    // 00:04.
    EXPECT_EQ(Countdown(), "00:04");

    // The order of the two spawners of index 1 is not relied on; their mob counts tell them apart.
    MobCreator& single = OfIndex(1, 0).GetMobsCount() == 1 ? OfIndex(1, 0) : OfIndex(1, 1);
    MobCreator& pair = &single == &OfIndex(1, 0) ? OfIndex(1, 1) : OfIndex(1, 0);
    DestroyAll(single);
    Manager().MobDestroyed(nullptr, &pair);
    EXPECT_FALSE(OfIndex(2).Generating()) << "one spawner of the group still has a mob";
    stage.Frames(1);
    EXPECT_EQ(Countdown(), "00:04") << "no new countdown yet";

    Manager().MobDestroyed(nullptr, &pair);
    EXPECT_TRUE(OfIndex(2).Generating());
    stage.Frames(2);
    EXPECT_EQ(Countdown(), "00:09") << "the countdown starts again with the group";
    stage.Frames(600);
    EXPECT_FALSE(Shown("NextWavePanel")) << "hidden when it has run out";
    EXPECT_FALSE(Manager().EndPortal()->IsOpen());
}

TEST_F(StageManagerTest, TheLastMobOpensThePortalWithoutACountdown)
{
    stage.SetProgress(1, 0);
    stage.Load("LevelScene");
    Press("Start");
    // Group 1's only mob goes first (ending its group starts no index 2); the last mob is the
    // last of group 0, whose successor would start with a countdown.
    std::vector<MobCreator*> spawners;
    for (const auto& c : Manager().Creators()) spawners.push_back(c.Get());
    ASSERT_EQ(spawners.size(), 2u);
    // Creators are sorted by index, so spawners[1] is group 1. The portal depends on the total of
    // mobs left, not on the order of the groups.
    Manager().MobDestroyed(nullptr, spawners[1]);
    EXPECT_FALSE(Manager().EndPortal()->IsOpen());
    Manager().MobDestroyed(nullptr, spawners[0]);
    EXPECT_TRUE(Manager().EndPortal()->IsOpen());
    EXPECT_FALSE(spawners[1]->Generating()) << "no group starts after the waves ended";
    EXPECT_FALSE(Shown("NextWavePanel"));
}

TEST_F(GroupTest, AnEssentialLostDuringTheCountdownStopsItAndFailsTheStageASecondLater)
{
    Start(1, 1);
    DestroyAll(OfIndex(0));
    stage.Frames(120);
    const std::string shown = Countdown();
    EXPECT_EQ(shown, "00:07");
    stage.Active().FindObjectOfType<EssentialObject>()->GetComponent<HealthHandler>()->DoDamage(1e6f, false);
    stage.Frames(1);
    EXPECT_TRUE(GameConfig::Pause()) << "everything stops at once";
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 1) << "not failed yet";
    // One frame and 55 more stay short of the 60 that make the second; the next ten go past it.
    // The delay runs although the game is paused.
    stage.Frames(55);
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 1);
    stage.Frames(10);
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 0) << "failed a second later";
    EXPECT_TRUE(Shown("NextWavePanel")) << "the countdown's panel stays";
    // 66 frames have passed since the text was read, so a running countdown would have moved on to
    // 00:06.
    EXPECT_EQ(Countdown(), shown) << "the countdown stopped";
}

namespace {

// A shot still on its way when the waves end: a bolt of the archers' kind dropping onto the
// target from 3 above it, with a blow that would kill it.
void FireAt(AssetDatabase& assets, const GameObject& target)
{
    GameObject& bolt = Instantiate(assets.LoadTemplate("templates/mobs/Bolt.json"));
    bolt.GetTransform().SetPosition(target.GetTransform().Position() + Vec3{0.0f, 3.0f, 0.0f});
    bolt.GetComponent<Bullet>()->Initialize(8.0f, 1e6f, {0.0f, -1.0f, 0.0f});
}

} // namespace

TEST_F(StageManagerTest, AfterTheWavesEndNothingHurtsThePlayerOrTheEssentialsAndNothingFailsTheStage)
{
    Start(1, 0);
    for (const auto& c : Manager().Creators()) DestroyAll(*c);
    ASSERT_TRUE(Manager().EndPortal()->IsOpen());
    const float health = PlayerHealth().Health();
    auto* essential = stage.Active().FindObjectOfType<EssentialObject>();
    const float durability = essential->Durability();

    FireAt(stage.Runtime().Assets(), PlayerHealth().GetGameObject());
    FireAt(stage.Runtime().Assets(), essential->GetGameObject());
    stage.Frames(30);
    // Without this the unchanged values below would prove nothing, as the bolts might still be in
    // the air.
    EXPECT_EQ(stage.Active().FindObjectOfType<Bullet>(), nullptr) << "both bolts have struck";
    EXPECT_FLOAT_EQ(PlayerHealth().Health(), health);
    EXPECT_FLOAT_EQ(essential->Durability(), durability);
    // Damage given straight to both handlers must be ignored as well, not just that of bolts.
    PlayerHealth().DoDamage(1000.0f, false);
    essential->GetComponent<HealthHandler>()->DoDamage(1e6f, false);
    stage.Frames(90);
    EXPECT_FLOAT_EQ(PlayerHealth().Health(), health);
    EXPECT_FALSE(PlayerHealth().IsDead());
    EXPECT_FLOAT_EQ(essential->Durability(), durability);
    EXPECT_FALSE(essential->IsDestroying());

    // Called directly, past the damage handlers, to test the manager's own refusal. An accepted
    // loss would have set the stored stage back to 0.
    Manager().StageFailed();
    EXPECT_FALSE(GameConfig::Pause()) << "a late loss is ignored";
    EXPECT_EQ(Stored(Progress::CURRENT_LEVEL), 1);
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 1) << "the won stage stays saved";
    const auto finish = Reported("level_finish");
    ASSERT_EQ(finish.size(), 1u) << "no loss for the stage after";
    EXPECT_NE(finish[0].find("\"result\":\"win\""), std::string::npos) << finish[0];

    Manager().CompleteStage();
    EXPECT_TRUE(Shown("WinPanel"));
    Press("NextStageButton");
    stage.Frames(60);
    EXPECT_EQ(stage.Active().Name(), "LevelScene");
}

namespace {

// A first-level stage whose mark asks for the crossbow: one grunt comes once it stands there.
class TutorialStageTest : public StageManagerTest {
protected:
    // The wave lasts one second here instead of 30, because this test lets a real mob come and be
    // beaten by the placed tower.
    TutorialStageTest()
        : StageManagerTest({{StageFixture::Map(FIELD, StageFixture::Lighthouse(10, 3, 2) + ", " +
                                                        StageFixture::Spawner(20, 9, 2, 0, "1 x templates/mobs/Grunt.json over 1") +
                                                        ", " + StageFixture::Tutorial(30, 5, 2, "templates/towers/Crossbow.json"))}})
    {
    }
};

} // namespace

TEST_F(TutorialStageTest, AFirstLevelStageStartedWithNoTowerChosenCarriesTheMarksTowerAndCanBeWon)
{
    Start(0, 0);
    PlayerInventory& inventory = *stage.Active().FindObjectOfType<PlayerInventory>();
    ASSERT_EQ(inventory.Items().size(), 1u) << "the start control was pressed with nothing chosen";
    EXPECT_EQ(inventory.Items()[0].ItemName(), "Crossbow");
    EXPECT_EQ(stage.Store().GetString(Progress::INVENTORY, "<none>"), "Crossbow");

    // Onto the mark, and the tower placed there starts the stage.
    const GameObject* mark = stage.Active().FindObject("TutorialMark");
    ASSERT_NE(mark, nullptr);
    // The player has to stand on the mark before the item is selected, and the ten frames give the
    // game time to register the new position.
    inventory.GetTransform().SetPosition(mark->GetTransform().Position());
    stage.Frames(10);
    inventory.ItemSelected(0);
    stage.Frames(150);
    EXPECT_FALSE(mark->ActiveSelf()) << "the crossbow stands on the mark";
    // Steps a second at a time for up to a minute and stops as soon as the portal opens, so a
    // stage that is not won fails instead of hanging.
    for (int second = 0; second < 60 && !Manager().EndPortal()->IsOpen(); ++second) stage.Frames(60);
    ASSERT_TRUE(Manager().EndPortal()->IsOpen()) << "the stage's mob was beaten";
    Manager().CompleteStage();
    EXPECT_TRUE(Shown("WinPanel"));
    EXPECT_EQ(Stored(Progress::CURRENT_STAGE), 1);
}
