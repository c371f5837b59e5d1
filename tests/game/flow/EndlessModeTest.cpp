/*
 * Drives the endless mode from outside, mostly through the shipped scene loaded into a real
 * runtime that is ticked by hand at 60 frames a second. A test seeds the progress store, loads the
 * scene, presses buttons by object name and then reads the result back from the scene's texts, the
 * store, the analytics file or the events file. Store values that the scene shows on opening have
 * to be written before it is loaded. Two tests leave the fixture: one runs the program itself
 * twice with one seed, the other walks from the hub to the arena and back. Pause and the events
 * file are static state, so the fixture resets them around each test.
 */
#include "engine/core/Time.h"
#include "engine/platform/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/mobs/EndlessMobCreator.h"
#include "game/flow/EndlessModeManager.h"
#include "game/services/GameConfig.h"
#include "game/services/GameEvents.h"
#include "game/flow/GameSetup.h"
#include "game/flow/GameSpeed.h"
#include "game/services/Progress.h"
#include "game/economy/CurrencySystem.h"
#include "game/mobs/MobBase.h"
#include "game/world/PortalObject.h"
#include "game/player/CameraConfig.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/player/PlayerInventory.h"
#include "game/ui/MobPanelUI.h"
#include "game/widgets/PointerSystem.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace engine;
using namespace game;
using testing_support::Lines;
using testing_support::ReadFile;
using testing_support::TempDir;

namespace {

// Used in two ways: its length must equal the number of cards on the panel, and its templates
// supply the base damage from which a released mob's strength is worked out. A kind the arena
// releases but this list lacks would make the damage lookup throw.
const char* const MOB_KIT[] = {"templates/mobs/Grunt.json", "templates/mobs/Bat.json", "templates/mobs/Archer.json",
                               "templates/mobs/Wasp.json", "templates/mobs/Bomber.json"};

// The shipped endless scene on the game's assets, with a fresh progress store and analytics
// file, loaded and shown for a frame; the run starts when the test presses "Start".
class EndlessModeTest : public ::testing::Test {
protected:
    // The formats have to be registered with the asset database before a scene is loaded from it.
    // The pause flag is static and would otherwise carry over from an earlier test.
    EndlessModeTest()
        : runtime(Runtime::Options{TIDEWELL_ASSETS_DIR, 1})
    {
        runtime.OpenStore(dir.Path() / "progress.db");
        runtime.OpenAnalytics(dir.Path() / "analytics.jsonl");
        RegisterGameFormats(runtime.Assets());
        GameConfig::SetPause(false);
    }
    // The events file is static too. Closing it here covers a test that stops at a failed
    // assertion before its own Close.
    void TearDown() override { GameEvents::Close(); }

    // Kept out of the constructor so that a test can fill the store first.
    void Load()
    {
        runtime.Scenes().LoadSceneNow("EndlessLevelScene");
        Frames(1);
    }
    // One tick is a sixtieth of a second, so at the base speed 60 frames are one second of play.
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) runtime.Tick(1.0f / 60.0f);
    }
    // Clicks the first button whose object has this name and stops there. A missing button is
    // recorded as a failure, but the test goes on.
    void Press(const std::string& name)
    {
        std::vector<Button*> buttons;
        runtime.Scenes().Active().FindObjectsOfType(buttons);
        for (Button* b : buttons) {
            if (b->GetGameObject().Name() == name) return b->Click();
        }
        ADD_FAILURE() << "no " << name << " on screen";
    }
    // Looked up afresh on each call, because a new Load replaces the scene. The result is
    // dereferenced unchecked, so the scene must be loaded first.
    EndlessModeManager& Manager() { return *runtime.Scenes().Active().FindObjectOfType<EndlessModeManager>(); }
    PlayerHealthHandler& Player() { return *runtime.Scenes().Active().FindObjectOfType<PlayerHealthHandler>(); }
    std::string TextOf(const std::string& object, const std::string& path)
    {
        GameObject* root = runtime.Scenes().Active().FindObject(object);
        Transform* t = root ? root->GetTransform().Find(path) : nullptr;
        return t ? t->GetGameObject().GetComponent<Text>()->Value : std::string("<none>");
    }
    // False both for an object that is missing and for one that is there but inactive, itself or
    // through a parent.
    bool Shown(const std::string& name)
    {
        const GameObject* o = runtime.Scenes().Active().FindObject(name);
        return o && o->ActiveInHierarchy();
    }
    // Reads what has reached the disk. Events still in the analytics buffer are absent until
    // Flush.
    std::string AnalyticsText() { return ReadFile(dir.Path() / "analytics.jsonl"); }

    // Declared before the runtime, so it is created first and destroyed last: the runtime's store
    // and analytics file live in this directory.
    TempDir dir;
    Runtime runtime;
};

// One endless_spawn line of the events file. Frame is the absolute frame number, so tests subtract
// the frame at which the run started.
struct Spawn {
    int64_t Frame;
    float Strength;
    float Countdown;
};

// Picks the endless_spawn lines in file order and skips the other events. The whole line must
// match, so a changed field name or field order gives an empty list, not wrong values.
std::vector<Spawn> SpawnsIn(const std::string& events)
{
    std::vector<Spawn> spawns;
    const std::regex spawn(R"re(\{"frame":(\d+),"event":"endless_spawn","strength":([0-9.e+-]+),"countdown":([0-9.e+-]+)\})re");
    for (const std::string& line : Lines(events)) {
        std::smatch m;
        if (std::regex_match(line, m, spawn)) spawns.push_back({std::stoll(m[1]), std::stof(m[2]), std::stof(m[3])});
    }
    return spawns;
}

} // namespace

TEST_F(EndlessModeTest, BeforeTheStartTheTowersPanelShowsTheBestAndNothingComes)
{
    runtime.Store().SetFloat(Progress::BEST_TIME, 75.9f);
    runtime.Store().SetFloat(Progress::BEST_MOBS, 37.0f);
    Load();
    EXPECT_TRUE(Shown("TowersPanel"));
    // 75.9 s is cut to 75 whole seconds, which is 1 minute and 15 seconds; rounding would have
    // given 01:16.
    EXPECT_EQ(TextOf("EndlessPanel", "Best/Time"), "Time Spent: <color=green>01:15</color>");
    EXPECT_EQ(TextOf("EndlessPanel", "Best/Kills"), "Mobs Killed:  <color=red>37</color>") << "a whole count shows no decimals";
    EXPECT_EQ(Manager().MobCreators().size(), 8u) << "the arena's spawners";
    std::vector<MobPanelUI*> cards;
    runtime.Scenes().Active().FindObjectsOfType(cards);
    EXPECT_EQ(cards.size(), std::size(MOB_KIT)) << "the panel shows the kinds of the mob kit";
    // Ten seconds, twice the count-down of the first spawn, so a run that had started by itself
    // would have released a mob by now.
    Frames(600);
    EXPECT_FALSE(Manager().Generating());
    EXPECT_EQ(runtime.Scenes().Active().FindObjectOfType<MobBase>(), nullptr);

    Press("Start");
    EXPECT_TRUE(Manager().Generating());
    EXPECT_FALSE(Shown("TowersPanel"));
    EXPECT_TRUE(Shown("EndlessPanel"));
    EXPECT_EQ(TextOf("Hud", "LevelCaption"), "Endless Mode");
    // The spawner counting down shows its coming mob beyond the screen's edge.
    const EndlessMobCreator* current = Manager().MobCreators()[static_cast<size_t>(Manager().CurrentCreator())].Get();
    ASSERT_NE(current->GetPointer(), nullptr);
    // Just one pointer for the eight spawners: only the one counting down has it.
    EXPECT_EQ(PointerSystem::instance->Pointers().size(), 1u);
}

TEST_F(EndlessModeTest, SpawnsComeEveryFiveSecondsAndEscalateFromTheFirstSpawnAfterAMinute)
{
    Load();
    Player().IncreaseHealthBy(1000.0f); // the player outlives the run
    std::map<std::string, float> damage; // of each kind's template
    for (const char* path : MOB_KIT) {
        // The template's damage is the value at strength 1. Dividing a released mob's damage by it
        // gives the strength the mob came with: a damage 1.3 times the template's means strength
        // 1.3.
        const GameObject& mob = runtime.Assets().LoadTemplate(path);
        damage[mob.Name()] = mob.GetComponent<MobBase>()->Damage();
    }
    // Opened before the press, because the first spawn starts with the run and its line would
    // otherwise be lost.
    GameEvents::Open(dir.Path() / "events.jsonl");
    Press("Start");
    const int64_t start = Time::FrameCount();

    // Every mob released, with the frame and the strength it came with.
    std::vector<Ref<MobBase>> seen;
    std::vector<std::pair<int64_t, float>> released;
    // 4800 frames are 80 s. Looking after every single frame gives each release its exact frame
    // number.
    for (int frame = 0; frame < 80 * 60; ++frame) {
        Frames(1);
        std::vector<MobBase*> mobs;
        runtime.Scenes().Active().FindObjectsOfType(mobs);
        for (MobBase* mob : mobs) {
            // A mob stays in the scene for many frames, so it is recorded only when it is first
            // found.
            if (std::any_of(seen.begin(), seen.end(), [mob](const Ref<MobBase>& s) { return s.Get() == mob; })) continue;
            seen.emplace_back(mob);
            released.push_back({Time::FrameCount() - start, mob->Damage() / damage.at(mob->GetGameObject().Name())});
        }
    }
    ASSERT_TRUE(GameEvents::Close());

    // (seconds after the start, strength, count-down) of every spawn started in 80 seconds.
    struct Expected {
        float Seconds, Strength, Countdown;
    };
    std::vector<Expected> expected;
    // Thirteen spawns, at 0, 5, ... 60 s. With the four below that makes 17; the next would start
    // at 78.5 + 4.5 = 83 s, after the loop has ended.
    for (int k = 0; k <= 12; ++k) expected.push_back({5.0f * static_cast<float>(k), 1.0f, 5.0f});
    // The spawn at 60 s is the first one at or after a minute: it still starts at strength 1
    // and 5 seconds; every later one is 0.1 stronger and 4.5 seconds long.
    expected.push_back({65.0f, 1.1f, 4.5f});
    expected.push_back({69.5f, 1.2f, 4.5f});
    expected.push_back({74.0f, 1.3f, 4.5f});
    expected.push_back({78.5f, 1.4f, 4.5f});

    const std::vector<Spawn> spawns = SpawnsIn(ReadFile(dir.Path() / "events.jsonl"));
    ASSERT_EQ(spawns.size(), expected.size());
    for (size_t i = 0; i < spawns.size(); ++i) {
        SCOPED_TRACE("spawn " + std::to_string(i));
        // Frames are compared exactly, with no tolerance: 69.5 s must be frame 4170 after the
        // start.
        EXPECT_EQ(spawns[i].Frame - start, std::lround(expected[i].Seconds * 60.0f));
        EXPECT_NEAR(spawns[i].Strength, expected[i].Strength, 1e-5f);
        EXPECT_FLOAT_EQ(spawns[i].Countdown, expected[i].Countdown);
    }

    // Exactly one mob per finished spawn, each at the strength its spawn started with.
    ASSERT_EQ(released.size(), spawns.size() - 1);
    for (size_t i = 0; i < released.size(); ++i) {
        SCOPED_TRACE("mob " + std::to_string(i));
        // The end of one count-down releases its mob and starts the next spawn in the same frame,
        // hence i + 1 for the time but i for the strength. The spawn begun at 60 s releases its
        // mob at 65 s with strength 1, although the spawn that starts then has 1.1.
        EXPECT_EQ(released[i].first, spawns[i + 1].Frame - start) << "released when the next spawn starts";
        EXPECT_NEAR(released[i].second, spawns[i].Strength, 1e-5f);
    }
    EXPECT_EQ(released.front().first, 300) << "the first mob 5 s after the start";
}

TEST_F(EndlessModeTest, TheRunEndsWithThePlayersDeathAndStoresOnlyTheBestsItBeat)
{
    // The run survives 42.7 s; its kill count (the player's own and 12 more) is `mobs`. The
    // stored bests are given relative to the run's: -1 below it, 0 equal, +1 above it.
    struct Case {
        const char* Name;
        bool HasBest;
        float StoredTime, StoredMobs; // relative to the run's
        float ExpectedTime, ExpectedMobs;
    };
    // The offsets are in seconds and mobs. In the first case the stored time is 42.7 - 32.7 = 10
    // s, which the run beats, so the run's own time is expected (offset 0). In the second it is
    // 42.7 + 57.3 = 100 s, which must stay, while a count 7 below the run's is replaced. Time and
    // count are thus judged separately.
    const Case cases[] = {
        {"a better time, an equal count", true, -32.7f, 0.0f, 0.0f, 0.0f},
        {"a worse time, a better count", true, 57.3f, -7.0f, 57.3f, 0.0f},
        {"nothing stored yet", false, 0.0f, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The store is shared by the cases, so the 85 earned in one would otherwise be added to
        // the next one's balance.
        runtime.Store().SetFloat(Progress::MONEY, 0.0f);
        Load();
        // A rate of 2 makes the truncation visible: 42.7 s earn 85.4, paid as 85.
        testing_support::SetField(Manager(), "_moneyForSecond", 2.0f);
        Player().IncreaseHealthBy(1000.0f); // no mob ends the run before the test does
        Press("Start");
        Frames(2562); // 42.7 s
        // Reported without a mob, which still raises the count. The player may have killed some as
        // well, so the total is read back rather than assumed to be 12.
        for (int i = 0; i < 12; ++i) Manager().MobDestroyed(nullptr);
        const auto mobs = static_cast<float>(Manager().MobsKilled());
        const float time = Manager().Timer();
        ASSERT_NEAR(time, 42.7f, 1e-4f);
        // The bests are written only now because they are relative to the time and count just
        // read. Both keys are deleted first, since the previous case left its own and the last
        // case needs them absent.
        runtime.Store().DeleteKey(Progress::BEST_TIME);
        runtime.Store().DeleteKey(Progress::BEST_MOBS);
        if (c.HasBest) {
            runtime.Store().SetFloat(Progress::BEST_TIME, time + c.StoredTime);
            runtime.Store().SetFloat(Progress::BEST_MOBS, mobs + c.StoredMobs);
        }
        // Empties the buffer, so that growth of the file after this point could only come from the
        // player's death.
        runtime.Analytics().Flush();
        const size_t flushed = AnalyticsText().size();

        // Far above the 1000 health added earlier, so this one hit is sure to kill.
        Player().DoDamage(1e9f, false);
        EXPECT_TRUE(Manager().Over());
        EXPECT_FALSE(Manager().Generating()) << "nothing more comes";
        // The default of -1 cannot equal an expected best, so a key that was never written fails
        // here.
        EXPECT_FLOAT_EQ(runtime.Store().GetFloat(Progress::BEST_TIME, -1.0f), time + c.ExpectedTime);
        EXPECT_FLOAT_EQ(runtime.Store().GetFloat(Progress::BEST_MOBS, -1.0f), mobs + c.ExpectedMobs);
        EXPECT_FLOAT_EQ(runtime.Scenes().Active().FindObjectOfType<CurrencySystem>()->Money(), 85.0f) << "2 x 42.7, truncated";
        EXPECT_EQ(TextOf("Hud", "CompletePanel/Card/Stats/Time"), "Time Spent: <color=green>00:42</color>");
        EXPECT_EQ(TextOf("Hud", "CompletePanel/Card/Stats/Kills"),
                  "Mobs Killed:  <color=red>" + std::to_string(static_cast<int>(mobs)) + "</color>");
        EXPECT_EQ(TextOf("Hud", "CompletePanel/Card/Stats/Money"), "Money Earned: <color=yellow>85</color>");
        EXPECT_FLOAT_EQ(CameraConfig::instance->Distance, 4.0f) << "the camera's death mode";
        // The event waits in the buffer, its time rounded down to a multiple of 10.
        EXPECT_EQ(AnalyticsText().size(), flushed) << "endless_over is not sent at once";
        runtime.Analytics().Flush();
        EXPECT_NE(AnalyticsText().find(R"("event":"endless_over","params":{"time":40})"), std::string::npos) << AnalyticsText();

        // The loss panel comes once the player has shrunk; a second call changes nothing.
        EXPECT_FALSE(Shown("LosePanel"));
        // Ten seconds, enough for the shrinking to finish and the panel to open.
        Frames(600);
        EXPECT_TRUE(Shown("LosePanel"));
        Manager().GameOver();
        EXPECT_FLOAT_EQ(runtime.Scenes().Active().FindObjectOfType<CurrencySystem>()->Money(), 85.0f) << "paid once";
        EXPECT_FLOAT_EQ(Manager().Timer(), time) << "the clock stopped at the death";
    }
}

TEST_F(EndlessModeTest, TheEndlessTimersStandWhilePaused)
{
    Load();
    Press("Start");
    // The run is one second old here, with four seconds left until the first mob.
    Frames(60);
    const float timer = Manager().Timer();
    GameConfig::SetPause(true);
    // Ten paused seconds are well beyond those four, so a count-down that ignored the pause would
    // have released a mob.
    Frames(600);
    EXPECT_FLOAT_EQ(Manager().Timer(), timer);
    EXPECT_EQ(runtime.Scenes().Active().FindObjectOfType<MobBase>(), nullptr) << "the first mob waits too";
    GameConfig::SetPause(false);
}

// The whole program, as a tester runs it: the autoplayer plays the arena until it dies, and a
// seed gives the same events file every time.
TEST(SlowEndlessRunTest, TheAutoplayerPlaysTheArenaHeadlessTheSameWayEveryRun)
{
    TempDir dir;
    std::string texts[2];
    std::string outs[2];
    // Each run has its own data directory, so progress saved by the first cannot change the
    // second. Both are set to the same level beforehand and use the same seed.
    for (int run = 0; run < 2; ++run) {
        const std::string data = "data" + std::to_string(run);
        ASSERT_EQ(testing_support::RunTidewell("progress --data-dir " + data + " set CurrentLevel 2", dir.Path(), dir).Status, 0);
        const std::string file = "run" + std::to_string(run) + ".jsonl";
        const testing_support::ToolRun played = testing_support::RunTidewell(
            "--headless --scene EndlessLevelScene --autoplay --seconds 300 --seed 3 --data-dir " + data + " --events " + file,
            dir.Path(), dir);
        ASSERT_EQ(played.Status, 0) << played.Err;
        outs[run] = played.Out;
        texts[run] = ReadFile(dir.Path() / file);
    }
    // Compared as whole texts, so a single event on another frame or in another order fails.
    EXPECT_EQ(texts[1], texts[0]);
    EXPECT_EQ(outs[1], outs[0]);

    // The line the run printed agrees with the events file's end of the run.
    std::smatch printed;
    ASSERT_TRUE(std::regex_search(outs[0], printed, std::regex(R"(endless: survived ([0-9.]+) s, (\d+) mobs destroyed, money (\d+)\n)")))
        << outs[0];
    std::smatch ended;
    ASSERT_TRUE(std::regex_search(texts[0], ended, std::regex(R"re("event":"endless_end","time":([0-9.e+-]+),"mobs":(\d+)\})re")));
    // The printed time may differ from the event's by 0.05 s, while the mob counts must be the
    // same digits.
    EXPECT_NEAR(std::stof(printed[1]), std::stof(ended[1]), 0.05f);
    EXPECT_EQ(printed[2], ended[2]);
    EXPECT_GE(std::stof(ended[1]), 30.0f) << "it survives a while";
    // With a spawn every five seconds from the start, surviving 30 s starts at least six.
    EXPECT_GE(SpawnsIn(texts[0]).size(), 6u);
}

// The way in and out: the hub's arena portal, once open, and the loss panel's controls.
TEST(EndlessFlowTest, TheOpenArenaPortalLeadsToTheArenaAndItsLossPanelBackToTheHub)
{
    using testing_support::StageFixture;
    StageFixture game({{StageFixture::Map(StageFixture::Field(), StageFixture::Lighthouse(10, 3, 2) + ", " +
                                                                     StageFixture::Spawner(11, 8, 0, 0, "1 x templates/mobs/Grunt.json over 30"))}});
    // Both controls of the loss panel must lead to the hub, so the whole trip is made once for
    // each.
    for (const char* control : {"ContinueButton", "HubButton"}) {
        SCOPED_TRACE(control);
        game.SetProgress(1, 0); // one whole pass of the one-level list
        game.Load("LevelHub");
        GameObject* portal = game.Active().FindObject("EndlessPortal");
        ASSERT_TRUE(portal->GetComponent<PortalObject>()->IsOpen());
        // The portal is entered by standing on it; the 60 frames leave time for the change of
        // scene.
        game.Active().FindObjectOfType<PlayerController>()->GetTransform().SetPosition(portal->GetTransform().Position());
        game.Frames(60);
        ASSERT_EQ(game.Active().Name(), "EndlessLevelScene");

        game.Press("Start");
        game.Active().FindObjectOfType<PlayerHealthHandler>()->DoDamage(1e9f, false);
        // The loss panel and its buttons come only some time after the death, so they cannot be
        // pressed at once.
        game.Frames(600);
        game.Press(control);
        game.Frames(60);
        EXPECT_EQ(game.Active().Name(), "LevelHub");
    }
}

TEST_F(EndlessModeTest, NoTowerIsPlacedOnOrBesideAnArenaSpawner)
{
    Load();
    Press("ChooseCrossbow");
    Press("Start");
    Frames(2);
    auto* inventory = runtime.Scenes().Active().FindObjectOfType<PlayerInventory>();
    // The tower chosen before the start is the one item in the inventory, at index 0, which the
    // taps below select.
    ASSERT_EQ(inventory->Items().size(), 1u);
    const int32_t gems = inventory->Gems();
    Transform& player = inventory->GetTransform();
    const Vec3 start = player.Position();
    for (const auto& spawner : Manager().MobCreators()) {
        const Vec3 at = spawner->GetTransform().Position();
        // Tried on the spawner's exact position and a quarter of a unit beside it, so a check for
        // the exact spot alone would not pass.
        for (const Vec3 offset : {Vec3{0.0f, 0.0f, 0.0f}, Vec3{0.25f, 0.0f, 0.0f}}) {
            SCOPED_TRACE(testing::Message() << spawner->GetGameObject().Name() << " at " << at.x << ", " << at.z << " + "
                                            << offset.x);
            // Only x and z move; the height stays the one the player stood at.
            player.SetPosition({at.x + offset.x, start.y, at.z});
            Frames(2);
            inventory->ItemSelected(0);
            // A refused tap must cost nothing and leave no placement begun.
            EXPECT_EQ(inventory->Gems(), gems);
            EXPECT_FALSE(inventory->PlacementUnderWay());
        }
    }
    // Away from the spawners a tap places as ever.
    player.SetPosition(start);
    Frames(2);
    inventory->ItemSelected(0);
    EXPECT_LT(inventory->Gems(), gems);
}

TEST_F(EndlessModeTest, TheSpeedControlShowsFromTheStartUntilThePlayersDeathWhichBringsTheBaseSpeedBack)
{
    Load();
    Frames(1);
    EXPECT_FALSE(Shown("SpeedButton")) << "nothing to speed up before the run";
    Press("Start");
    Frames(1);
    ASSERT_TRUE(Shown("SpeedButton"));
    // Each press goes one step faster; two reach speed 3.
    Press("SpeedButton");
    Press("SpeedButton");
    EXPECT_EQ(GameSpeed::Current(), 3);
    Frames(1);
    EXPECT_EQ(TextOf("PauseMenu", "PauseControls/SpeedButton/Label"), "3×");

    Player().DoDamage(1.0e6f, false);
    Frames(1);
    ASSERT_TRUE(Manager().Over());
    EXPECT_FALSE(Shown("SpeedButton"));
    // The speed is static and outlives the scene, so without this reset the next run would begin
    // at 3.
    EXPECT_EQ(GameSpeed::Current(), GameSpeed::Base()) << "the loss panel and the next run go at the base speed";
}
