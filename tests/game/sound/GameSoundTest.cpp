/*
 * Judges the game's sound by the samples it mixes, without opening a sound device. The fixture
 * loads the level, renders offline and silences the music, so a test can cause a hit, run a frame
 * and measure that frame's mix. The music tests do the opposite and silence the effects. The
 * remaining tests look up the sounds by name in the bank and run the program itself to record a
 * file.
 */
#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/mobs/MobBase.h"
#include "game/sound/GameSound.h"
#include "game/sound/SoundToggle.h"
#include "game/world/TowerBase.h"
#include "game/ui/GlobalUI.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/services/GameEvents.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <cmath>

using namespace engine;
using namespace game;

namespace {

// Gives the largest absolute sample. An empty span gives 0, and a result of exactly 0 means that
// no sample differs from silence, which is why the tests can compare with 0.0f.
float Peak(std::span<const float> mix)
{
    float peak = 0.0f;
    for (const float s : mix) peak = std::max(peak, std::fabs(s));
    return peak;
}

// The level scene, mixed offline with the music silent: only the effects are heard.
class GameSoundTest : public ::testing::Test {
protected:
    GameSoundTest()
    {
        rt.Runtime().Scenes().LoadSceneNow("LevelScene");
        rt.Frames(2);
        audio.SetOfflineRender(true);
        audio.SetMusicVolume(0.0f);
        // A second passes before the test body, which must start from a silent mix: the first test
        // checks for exact silence at once.
        rt.Frames(60);
    }

    PlayerHealthHandler& Player()
    {
        std::vector<PlayerHealthHandler*> found;
        rt.Active().FindObjectsOfType(found);
        return *found.at(0);
    }

    testing_support::GameTestRuntime rt;
    // Refers into the runtime above it. Members are initialised in the order of their declaration,
    // so this one has to stay below rt.
    AudioService& audio = rt.Runtime().Audio();
};

} // namespace

TEST_F(GameSoundTest, AHitOnThePlayerIsHeardInItsOwnFrameAndNoDeviceIsOpened)
{
    EXPECT_FALSE(audio.HasDevice()) << "tests and headless runs open no device";
    EXPECT_EQ(Peak(audio.LastFrame()), 0.0f) << "nothing happens before the stage";
    Player().DoDamage(1.0f, true);
    rt.Frames(1);
    EXPECT_GT(Peak(audio.LastFrame()), 0.05f);
}

TEST_F(GameSoundTest, TheDesignsPauseFlagDoesNotSilenceButThePlayersPauseLostFocusAndMuteDo)
{
    GameConfig::SetPause(true);
    Player().DoDamage(1.0f, true);
    rt.Frames(1);
    EXPECT_GT(Peak(audio.LastFrame()), 0.05f) << "the win and loss sounds play while the flag is set";
    GameConfig::SetPause(false);
    // The hit has to ring out first, or its tail would be measured in the silence checks that
    // follow.
    rt.Frames(60);

    const char* ways[] = {"paused by the player", "without focus", "muted"};
    // A pass sets just one of the three causes: way 0 pauses, way 1 takes the focus away, way 2
    // mutes. Each must silence the hit without help from the others.
    for (int way = 0; way < 3; ++way) {
        audio.SetPaused(way == 0);
        audio.SetFocused(way != 1);
        audio.SetMuted(way == 2);
        rt.Frames(3);
        Player().DoDamage(1.0f, true);
        rt.Frames(1);
        EXPECT_EQ(Peak(audio.LastFrame()), 0.0f) << ways[way];
        // All three switches go back and a second passes, so the next pass starts audible and free
        // of leftovers.
        audio.SetPaused(false);
        audio.SetFocused(true);
        audio.SetMuted(false);
        rt.Frames(60);
    }
}

TEST_F(GameSoundTest, AtThreeTimesTheSpeedAHitSoundsTheSameFrameForFrame)
{
    // Frame by frame: 80 frames apart, both start at the same phase of the frames' sample
    // counts (367.5 a frame).
    const auto hitHeard = [&] {
        // One call takes 20 recorded frames and 60 more to ring out. At 22 050 Hz a frame is 367.5
        // samples, so frame lengths repeat every two frames, 735 samples together. The total of 80
        // is even and must stay so, or the second recording would be cut into frames differently.
        Player().DoDamage(1.0f, true);
        std::vector<std::vector<float>> heard;
        for (int i = 0; i < 20; ++i) {
            rt.Frames(1);
            // The samples are copied out, since LastFrame speaks of the latest frame alone.
            heard.emplace_back(audio.LastFrame().begin(), audio.LastFrame().end());
        }
        rt.Frames(60);
        return heard;
    };
    const auto normal = hitHeard();
    Time::SetTimeScale(3.0f);
    const auto fast = hitHeard();
    Time::SetTimeScale(1.0f);
    EXPECT_GT(Peak(normal.front()), 0.05f);
    // The comparison is exact, sample by sample and frame by frame, so the slightest change of
    // pitch or timing fails it.
    EXPECT_TRUE(fast == normal) << "the mix runs on real time: same pitch, same length";
}

TEST_F(GameSoundTest, TheHudToggleStoresAndAppliesTheSoundSetting)
{
    std::vector<SoundToggle*> toggles;
    rt.Active().FindObjectsOfType(toggles);
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_TRUE(Progress::SoundOn()) << "absent means on";
    toggles[0]->GetComponent<Toggle>()->Click();
    // Read with a default of 1, so a key that was never written would fail here instead of passing
    // for a stored 0.
    EXPECT_EQ(rt.Store().GetInt(Progress::SOUND, 1), 0);
    rt.Frames(3);
    Player().DoDamage(1.0f, true);
    rt.Frames(1);
    EXPECT_EQ(Peak(audio.LastFrame()), 0.0f);
}

// Later groups of a stage and stronger endless spawns bring more music layers in: the mix is
// fuller and louder.
TEST(GameMusicTest, LayersJoinWithTheStagesGroupsAndTheArenasStrength)
{
    // The lambdas capture nothing, which lets them convert to plain function pointers. The calm
    // call of a case must lead to one music layer and the escalated one to three.
    const struct {
        const char* Scene;
        void (*Calm)();
        void (*Escalated)();
    } cases[] = {
        {"LevelScene", [] { GameEvents::GroupStart(0); }, [] { GameEvents::GroupStart(2); }},
        {"EndlessLevelScene", [] { GameEvents::EndlessSpawn(1.0f, 5.0f); }, [] { GameEvents::EndlessSpawn(1.3f, 4.5f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Scene);
        // A runtime of its own for each case, so layers and volumes do not carry over from the
        // scene before.
        testing_support::GameTestRuntime rt;
        AudioService& audio = rt.Runtime().Audio();
        rt.Runtime().Scenes().LoadSceneNow(c.Scene);
        rt.Frames(2);
        audio.SetOfflineRender(true);
        audio.SetSoundVolume(0.0f);
        // Measures loudness as the root mean square over 60 frames, once the change of layers has
        // settled. Samples of 0.3 and -0.4 would give sqrt((0.09 + 0.16) / 2), about 0.35. Unlike
        // a peak, it is not decided by one loud sample.
        const auto rms = [&] {
            rt.Frames(120); // past the fade
            double sum = 0.0;
            size_t count = 0;
            for (int i = 0; i < 60; ++i) {
                rt.Frames(1);
                for (const float s : audio.LastFrame()) sum += static_cast<double>(s) * s;
                count += audio.LastFrame().size();
            }
            return std::sqrt(sum / static_cast<double>(count));
        };
        c.Calm();
        EXPECT_EQ(audio.GetMixer().MusicLayers(), 1);
        const double calm = rms();
        c.Escalated();
        EXPECT_EQ(audio.GetMixer().MusicLayers(), 3);
        // The fuller mix must be over a fifth louder: a calm level of 0.10 asks for more than
        // 0.12.
        EXPECT_GT(rms(), calm * 1.2);
    }
}

// Every mob and tower the game ships is heard: the sounds named after its kind exist.
TEST(GameSoundKindsTest, EveryShippedMobAndTowerKindHasItsSounds)
{
    testing_support::GameTestRuntime rt;
    AssetDatabase& assets = rt.Runtime().Assets();
    const SoundBank& bank = rt.Runtime().Audio().Bank();
    int kinds = 0;
    for (const char* folder : {"templates/mobs", "templates/towers"}) {
        // The folders are listed at run time, so a newly added template is checked without a
        // change here.
        for (const auto& entry : std::filesystem::directory_iterator(assets.Root() / folder)) {
            const std::string path = std::string(folder) + "/" + entry.path().filename().string();
            SCOPED_TRACE(path);
            const GameObject& root = assets.LoadTemplate(path);
            if (const auto* mob = root.GetComponentInChildren<MobBase>(true)) {
                // A sound's name is a prefix followed by the component's type name, not the file
                // name. Renaming such a type therefore means renaming its sounds too.
                EXPECT_NE(bank.Find(GameSound::MOB_ATTACK + mob->ComponentType().Name), nullptr);
                EXPECT_NE(bank.Find(GameSound::MOB_DEATH + mob->ComponentType().Name), nullptr);
                ++kinds;
            }
            if (const auto* tower = root.GetComponentInChildren<TowerBase>(true)) {
                EXPECT_NE(bank.Find(GameSound::TOWER_STRIKE + tower->ComponentType().Name), nullptr);
                ++kinds;
            }
        }
    }
    // A lower bound, so that an empty folder, or templates in which no mob or tower is found,
    // cannot pass with nothing checked.
    EXPECT_GE(kinds, 13);
}

TEST(RecordAudioTest, AHeadlessRunRecordsItsMixAndAFileItCannotWriteIsRefused)
{
    testing_support::TempDir dir;
    const auto run = [&](const std::string& args) { return testing_support::RunTidewell(args, dir.Path(), dir); };
    const testing_support::ToolRun recorded = run("--headless --autoplay --frames 600 --data-dir data --record-audio mix.wav");
    ASSERT_EQ(recorded.Status, 0) << recorded.Err;
    const std::string wav = testing_support::ReadFile(dir.Path() / "mix.wav");
    // 600 frames of 1/60 s at 22 050 Hz: 220 500 stereo 16-bit frames after the 44-byte header.
    ASSERT_EQ(wav.size(), 44u + 220500u * 4u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // Byte 22 is the low byte of the channel count in a WAV header.
    EXPECT_EQ(wav[22], 2) << "stereo";
    // The search starts behind the header, so a byte other than zero has to come from the samples.
    EXPECT_NE(wav.find_first_not_of('\0', 44), std::string::npos) << "the hub's and the stage's music are heard";

    testing_support::ExpectRefused(run("--frames 2 --record-audio mix.wav"), "tidewell: --record-audio needs --headless");
    // The folder no/such does not exist in the fresh temporary directory, so the file cannot be
    // created there.
    const testing_support::ToolRun unwritable = run("--headless --frames 2 --data-dir data --record-audio no/such/mix.wav");
    EXPECT_EQ(unwritable.Status, 2);
    EXPECT_NE(unwritable.Err.find("cannot record the sound: no/such/mix.wav"), std::string::npos) << unwritable.Err;
}
