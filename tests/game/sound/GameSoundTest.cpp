#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Toggle.h"
#include "game/flow/GameConfig.h"
#include "game/flow/Progress.h"
#include "game/player/PlayerHealthHandler.h"
#include "game/sound/SoundToggle.h"
#include "game/ui/GlobalUI.h"
#include "tests/support/GameTestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace engine;
using namespace game;

namespace {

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
        rt.Frames(60);
    }

    PlayerHealthHandler& Player()
    {
        std::vector<PlayerHealthHandler*> found;
        rt.Active().FindObjectsOfType(found);
        return *found.at(0);
    }

    testing_support::GameTestRuntime rt;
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

TEST_F(GameSoundTest, TheDesignsPauseFlagDoesNotSilenceButLostFocusAndMuteDo)
{
    GameConfig::SetPause(true);
    Player().DoDamage(1.0f, true);
    rt.Frames(1);
    EXPECT_GT(Peak(audio.LastFrame()), 0.05f) << "the win and loss sounds play while the flag is set";
    GameConfig::SetPause(false);
    rt.Frames(60);

    for (int way = 0; way < 2; ++way) {
        if (way == 0) audio.SetFocused(false);
        else audio.SetMuted(true);
        rt.Frames(3);
        Player().DoDamage(1.0f, true);
        rt.Frames(1);
        EXPECT_EQ(Peak(audio.LastFrame()), 0.0f) << (way == 0 ? "without focus" : "muted");
        audio.SetFocused(true);
        audio.SetMuted(false);
        rt.Frames(60);
    }
}

TEST_F(GameSoundTest, TheHudToggleStoresAndAppliesTheSoundSetting)
{
    std::vector<SoundToggle*> toggles;
    rt.Active().FindObjectsOfType(toggles);
    ASSERT_EQ(toggles.size(), 1u);
    EXPECT_TRUE(Progress::SoundOn()) << "absent means on";
    toggles[0]->GetComponent<Toggle>()->Click();
    EXPECT_EQ(rt.Store().GetInt(Progress::SOUND, 1), 0);
    rt.Frames(3);
    Player().DoDamage(1.0f, true);
    rt.Frames(1);
    EXPECT_EQ(Peak(audio.LastFrame()), 0.0f);
}
