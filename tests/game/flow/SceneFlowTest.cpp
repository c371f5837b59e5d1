/*
 * Checks how the game moves between its scenes and how the vibration setting reaches the store,
 * the toggle and the pulses. A scene test loads a scene at once, steps a frame so that its
 * managers are up, then acts through the static instance handles and reads the active scene or the
 * store. Fading loads need many frames to finish while immediate ones need one, so the frame
 * counts are part of what is tested. Stored values have to be written before the load whose start
 * reads them.
 */
#include "engine/content/AssetDatabase.h"
#include "engine/platform/Runtime.h"
#include "engine/ui/Toggle.h"
#include "game/flow/BootManager.h"
#include "game/services/GameConfig.h"
#include "game/services/LevelData.h"
#include "game/services/Progress.h"
#include "game/map/MapHandler.h"
#include "game/map/PathCreator.h"
#include "game/mobs/MobCreator.h"
#include "game/player/CameraConfig.h"
#include "game/widgets/Fader.h"
#include "game/util/MovementSystem.h"
#include "game/util/ParallelActionSystem.h"
#include "game/ui/GlobalUI.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace game;

namespace {

// A player past the first level: the hub keeps them (a new player goes on to the level).
class SceneFlowTest : public ::testing::Test {
protected:
    SceneFlowTest() { rt.Store().SetInt(Progress::CURRENT_LEVEL, 1); }

    testing_support::GameTestRuntime rt;
    // Must stay declared after rt: members are initialised in declaration order, and this
    // reference comes from the runtime that rt holds.
    SceneManager& scenes = rt.Runtime().Scenes();
};

} // namespace

TEST_F(SceneFlowTest, BootSceneLoadsTheHubBeforeItsFirstFrame)
{
    scenes.LoadSceneNow("Boot");
    rt.Frames(1);
    EXPECT_EQ(rt.Active().Name(), "LevelHub");
}

TEST_F(SceneFlowTest, VibrationIsOnWithoutAStoredValueAndTheToggleShowsIt)
{
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    EXPECT_TRUE(GameConfig::HasVibration());
    EXPECT_TRUE(GlobalUI::instance->VibrationToggle->IsOn());
    EXPECT_FALSE(rt.Store().HasKey(Progress::VIBRATION)) << "reading the setting writes nothing";
    GlobalUI::instance->ShowCompletePanel(true);
    EXPECT_EQ(engine::Runtime::Instance().Vibration().Pulses(), (std::vector<int64_t>{120}));
}

TEST_F(SceneFlowTest, StoredZeroTurnsVibrationOffEverywhere)
{
    rt.Store().SetInt(Progress::VIBRATION, 0);
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    EXPECT_FALSE(GameConfig::HasVibration());
    EXPECT_FALSE(GlobalUI::instance->VibrationToggle->IsOn());
    GlobalUI::instance->ShowCompletePanel(false);
    EXPECT_TRUE(engine::Runtime::Instance().Vibration().Pulses().empty());
}

TEST_F(SceneFlowTest, ToggleChangesTheStoredSetting)
{
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    GlobalUI::instance->VibrationToggle->Click();
    EXPECT_FALSE(GameConfig::HasVibration());
    // The fallback is the opposite of the expected value here and in the check after the second
    // click, so a key that was not written fails instead of passing by default.
    EXPECT_EQ(rt.Store().GetInt(Progress::VIBRATION, 1), 0);
    GlobalUI::instance->VibrationToggle->Click();
    EXPECT_EQ(rt.Store().GetInt(Progress::VIBRATION, 0), 1);
}

TEST_F(SceneFlowTest, LoadLevelWithoutScreenChangesAtOnceWithScreenAfterTheFade)
{
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    BootManager::instance->LoadLevel(true);
    rt.Frames(1);
    EXPECT_EQ(rt.Active().Name(), "LevelScene");

    GameConfig::SetPause(true);
    rt.Frames(1);
    EXPECT_FALSE(GameConfig::Pause()) << "every scene start clears the pause";
    // The level scene is replaced by another copy of itself, so the name cannot show the change;
    // the scene object's address does.
    Scene* before = &rt.Active();
    BootManager::instance->LoadLevel(false);
    Fader& fader = *GlobalUI::instance->FadePanel();
    int frames = 0;
    // The scene is compared before fader is read, because fader was fetched before the change and
    // must not be used once that scene is replaced. The limit of 200 ends the loop if the fade
    // does not finish, and the last check then fails.
    while (&rt.Active() == before && frames < 200) {
        EXPECT_LT(fader.AlphaColors()[0].a, 1.0f) << "the scene changes only once the fade has covered the screen";
        rt.Frames(1);
        ++frames;
    }
    EXPECT_EQ(rt.Active().Name(), "LevelScene") << "a fresh copy of the level scene";
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 200);
}

TEST_F(SceneFlowTest, HubAndEndlessLoadsGoThroughTheFade)
{
    scenes.LoadSceneNow("LevelScene");
    rt.Frames(1);
    BootManager::instance->LoadEndless();
    rt.Frames(1);
    EXPECT_EQ(rt.Active().Name(), "LevelScene");
    rt.Frames(60);
    EXPECT_EQ(rt.Active().Name(), "EndlessLevelScene");
    BootManager::instance->LoadHub(true);
    rt.Frames(1);
    EXPECT_EQ(rt.Active().Name(), "LevelHub");
}

namespace {

// A second copy of a one-per-scene manager takes over: the older one is destroyed.
template <class Manager>
void ExpectNewerTakesOver(testing_support::GameTestRuntime& rt, const engine::Ref<Manager>& instance)
{
    // instance refers to the manager's own static handle, so reading it again after the frame
    // shows the replacement. The older pointer serves only the null check.
    Manager* older = instance.Get();
    ASSERT_NE(older, nullptr);
    GameObject& second = rt.Active().CreateObject("Second");
    second.AddComponent<Manager>();
    rt.Frames(1);
    EXPECT_EQ(instance.Get(), second.GetComponent<Manager>());
    std::vector<Manager*> all;
    rt.Active().FindObjectsOfType<Manager>(all);
    EXPECT_EQ(all.size(), 1u) << Manager::StaticType().Name;
}

} // namespace

TEST_F(SceneFlowTest, NewerManagersReplaceTheOlder)
{
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    ExpectNewerTakesOver(rt, BootManager::instance);
    ExpectNewerTakesOver(rt, GameConfig::instance);
    ExpectNewerTakesOver(rt, MovementSystem::instance);
    ExpectNewerTakesOver(rt, ParallelActionSystem::instance);
}

TEST_F(SceneFlowTest, FadingLoadsFadeAtSpeedEightAndOnlyTheLevelTurnsTheCameraToItsEndMode)
{
    using Load = void (*)();
    const struct {
        const char* Name;
        Load Call;
        const char* Next;
        bool EndMode;
    } cases[] = {
        {"LoadLevel", [] { BootManager::instance->LoadLevel(false); }, "LevelScene", true},
        {"LoadHub", [] { BootManager::instance->LoadHub(false); }, "LevelHub", false},
        {"LoadEndless", [] { BootManager::instance->LoadEndless(); }, "EndlessLevelScene", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        scenes.LoadSceneNow("LevelHub");
        rt.Frames(1);
        auto& camera = *rt.Active().CreateObject("Rig").AddComponent<CameraConfig>();
        // The handle turns false once its object is destroyed. The LoadHub case needs it, because
        // going from hub to hub keeps the same scene name.
        Ref<GameObject> marker(&rt.Active().CreateObject("Marker"));
        c.Call();
        // Read before a frame has run: LoadLevel has to switch the camera during the call, and the
        // other two loads leave the distance at 10.
        EXPECT_EQ(camera.Distance, c.EndMode ? 2.5f : 10.0f);
        rt.Frames(1);
        ASSERT_TRUE(marker) << "the scene stays until the fade has covered it";
        // One frame of 1/60 s at speed 8 adds 8 / 60, about 0.133, to an alpha that started at 0.
        EXPECT_NEAR(GlobalUI::instance->FadePanel()->AlphaColors()[0].a, 8.0f / 60.0f, 1e-5f)
            << "one frame's step at speed 8";
        rt.Frames(60);
        EXPECT_FALSE(marker);
        EXPECT_EQ(rt.Active().Name(), c.Next);
    }
}

TEST(LevelDataTest, CountsStagesOfAllLevelsAndGuardsIndices)
{
    testing_support::GameTestRuntime rt;
    std::string levels;
    for (int i = 0; i < 12; ++i) levels += std::string(i ? "," : "") + "{\"_stagesPrefabs\": []}";
    rt.Dir().Write("assets/data/Levels.json", "{\"type\": \"LevelData\", \"fields\": {\"_levels\": [" + levels + "]}}");
    AssetDatabase assets(rt.Dir().Path() / "assets");
    auto data = assets.Load<LevelData>("data/Levels.json");
    EXPECT_EQ(data->CountLevels(), 12);
    // Twelve levels at five stages each make 60, although the stage lists written above are empty:
    // the count does not depend on them.
    EXPECT_EQ(data->CountAllPacks(), 60);
    EXPECT_EQ(data->GetStage(0, 0), nullptr);
    EXPECT_EQ(data->GetStage(12, 0), nullptr);
}

TEST_F(SceneFlowTest, ReloadLoadsTheActiveSceneAgainAlsoOutsideTheBuildList)
{
    for (const char* name : {"LevelHub", "StressScene"}) {
        scenes.LoadSceneNow(name);
        rt.Frames(1);
        // Reloading keeps the name, so only the loss of this object proves that the scene was
        // built anew.
        Ref<GameObject> marker(&rt.Active().CreateObject("Marker"));
        BootManager::instance->Reload();
        rt.Frames(1);
        EXPECT_EQ(rt.Active().Name(), name);
        EXPECT_FALSE(marker) << name << ": a fresh copy of the scene";
    }
}

TEST_F(SceneFlowTest, SceneStartKeepsAStoredVibrationValueOtherThanOne)
{
    // 2 is neither of the values the toggle stores, so a toggle that wrote its shown state back on
    // start would be caught: the store would then hold 0.
    rt.Store().SetInt(Progress::VIBRATION, 2);
    scenes.LoadSceneNow("LevelHub");
    rt.Frames(1);
    EXPECT_FALSE(GameConfig::HasVibration()) << "only 1 means on";
    EXPECT_FALSE(GlobalUI::instance->VibrationToggle->IsOn());
    EXPECT_EQ(rt.Store().GetInt(Progress::VIBRATION, 1), 2) << "showing the setting changes nothing stored";
}

TEST_F(SceneFlowTest, LevelSceneLeavesTheStageToTheStageManager)
{
    // Only the endless scene authors its layout and lets the far player compete; a stage's
    // layout comes from the level list, and nothing starts before the start control.
    scenes.LoadSceneNow("LevelScene");
    rt.Frames(60);
    const MapHandler* map = rt.Active().FindObjectOfType<MapHandler>();
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->Layout(), nullptr);
    EXPECT_EQ(map->Layout()->Name(), "Level2-1") << "the saved level's first stage";
    EXPECT_TRUE(map->HasGrid());
    const PathCreator* paths = rt.Active().FindObjectOfType<PathCreator>();
    ASSERT_NE(paths, nullptr);
    EXPECT_FALSE(paths->EndlessMode());
    std::vector<MobCreator*> spawners;
    rt.Active().FindObjectsOfType(spawners, true);
    // Without this check an empty list would let the loop below pass without testing anything.
    EXPECT_FALSE(spawners.empty());
    for (const MobCreator* s : spawners) EXPECT_FALSE(s->Generating()) << "nothing starts a spawner group yet";
}
