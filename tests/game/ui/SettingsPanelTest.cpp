/*
 * Checks that choices in the settings panel are stored at once, reach the mixer and the HUD's
 * toggles, and survive a reset or a restart. The fixture loads the hub and opens the panel, so its
 * tests start with the panel open. They press buttons by name and read the result from the store,
 * the mixer or the shown text. The last test uses no fixture: it runs the game as separate
 * processes that share one data directory.
 */
#include "engine/scene/TimeFreeze.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/ui/GlobalUI.h"
#include "game/menus/SettingsPanel.h"
#include "tests/support/StageFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>

using namespace engine;
using namespace game;
using testing_support::Quote;
using testing_support::StageFixture;
using testing_support::TempDir;
using testing_support::ToolRun;

namespace {

class SettingsPanelTest : public ::testing::Test {
protected:
    // The panel is opened here, so a test that wants it shut has to press CloseButton first.
    SettingsPanelTest() : stage({{StageFixture::QuietStage()}, {StageFixture::QuietStage()}})
    {
        stage.SetProgress(1, 3);
        stage.Load("LevelHub");
        stage.Press("SettingsButton");
    }
    SettingsPanel& Settings() { return *stage.Active().FindObjectOfType<SettingsPanel>(); }
    Toggle& Row() { return *stage.Active().FindObject("SettingsVibration")->GetComponent<Toggle>(); }

    StageFixture stage;
};

} // namespace

TEST_F(SettingsPanelTest, VibrationIsStoredAtOnceAndTheHudsToggleFollows)
{
    ASSERT_TRUE(Settings().IsOpen());
    EXPECT_TRUE(TimeFreeze::IsFrozen()) << "the hub stands still under its settings";
    EXPECT_TRUE(Row().IsOn());
    Row().Click();
    EXPECT_FALSE(GameConfig::HasVibration());
    // The fallback is the opposite of the expected value, so a key that was not written would fail
    // the check. The same holds for the other reads that pass a fallback.
    EXPECT_EQ(stage.Store().GetInt(Progress::VIBRATION, 1), 0);
    EXPECT_FALSE(GlobalUI::instance->VibrationToggle->IsOn());

    // The HUD's toggle changed behind the panel's back: the row shows it when opened again.
    stage.Press("CloseButton");
    EXPECT_FALSE(TimeFreeze::IsFrozen());
    // Clicked while the panel is closed, so the row can only be right if it is read afresh on
    // opening.
    GlobalUI::instance->VibrationToggle->Click();
    stage.Press("SettingsButton");
    EXPECT_TRUE(Row().IsOn());
}

TEST_F(SettingsPanelTest, SoundIsStoredAtOnceAndTheHudsSwitchFollowsEitherWay)
{
    // Both references are kept while the panel is closed and reopened, so the row checked at the
    // end is the same object as at the start.
    Toggle& row = *stage.Active().FindObject("SettingsSound")->GetComponent<Toggle>();
    Toggle& hud = *GlobalUI::instance->SoundToggle;
    ASSERT_TRUE(row.IsOn());
    row.Click();
    EXPECT_EQ(stage.Store().GetInt(Progress::SOUND, 1), 0);
    EXPECT_FALSE(hud.IsOn()) << "the HUD's switch shows the panel's choice";

    stage.Press("CloseButton");
    hud.Click();
    EXPECT_EQ(stage.Store().GetInt(Progress::SOUND, 0), 1);
    stage.Press("SettingsButton");
    EXPECT_TRUE(row.IsOn()) << "the row shows what the HUD's switch chose";
}

TEST_F(SettingsPanelTest, VolumesStepByATenthAreStoredAndHeardAtOnceAndStopAtTheEnds)
{
    const Mixer& mix = stage.Runtime().Audio().GetMixer();
    // Reads the text the player sees, so a stored value with a stale label would still fail.
    const auto shown = [this](const char* row) {
        return stage.Active().FindObject(row)->GetTransform().Find("Value")->GetGameObject().GetComponent<Text>()->Value;
    };
    EXPECT_EQ(shown("SoundVolume"), "100%");
    EXPECT_EQ(shown("MusicVolume"), "80%");

    stage.Press("SoundVolumeUp");
    EXPECT_FLOAT_EQ(stage.Store().GetFloat(Progress::SOUND_VOLUME, 0), 1.0f) << "already at the top";
    stage.Press("SoundVolumeDown");
    EXPECT_FLOAT_EQ(stage.Store().GetFloat(Progress::SOUND_VOLUME, 0), 0.9f);
    EXPECT_FLOAT_EQ(mix.SoundVolume(), 0.9f);
    EXPECT_EQ(shown("SoundVolume"), "90%");
    // From 0.9 the ninth press reaches zero; the other three must leave it there instead of going
    // negative.
    for (int i = 0; i < 12; ++i) stage.Press("SoundVolumeDown");
    EXPECT_FLOAT_EQ(stage.Store().GetFloat(Progress::SOUND_VOLUME, 1), 0.0f);
    EXPECT_FLOAT_EQ(mix.SoundVolume(), 0.0f);
    EXPECT_EQ(shown("SoundVolume"), "0%");
    EXPECT_FLOAT_EQ(mix.MusicVolume(), 0.8f) << "the music keeps its own volume";

    // Ten steps up from nothing reach the top exactly, however the tenths add up.
    for (int i = 0; i < 10; ++i) stage.Press("SoundVolumeUp");
    EXPECT_FLOAT_EQ(mix.SoundVolume(), 1.0f);
    // From 0.8 the second press reaches 1.0 and the third must be held there.
    stage.Press("MusicVolumeUp");
    stage.Press("MusicVolumeUp");
    stage.Press("MusicVolumeUp");
    EXPECT_FLOAT_EQ(stage.Store().GetFloat(Progress::MUSIC_VOLUME, 0), 1.0f);
    EXPECT_FLOAT_EQ(mix.MusicVolume(), 1.0f);
    EXPECT_EQ(shown("MusicVolume"), "100%");
    // One step down from the top must give 0.9; a hidden overshoot to 1.1 would show here as 1.0.
    stage.Press("MusicVolumeDown");
    EXPECT_FLOAT_EQ(mix.MusicVolume(), 0.9f);
    EXPECT_FLOAT_EQ(mix.SoundVolume(), 1.0f);
}

// Settings, money and a purchase are written straight to the store, so the reset has both kinds of
// keys to sort out: those it must keep and those it must drop.
TEST_F(SettingsPanelTest, ResetAsksFirstThenKeepsOnlyTheSettingsAndStartsOver)
{
    stage.Store().SetInt(Progress::VIBRATION, 0);
    stage.Store().SetInt(Progress::SOUND, 0);
    stage.Store().SetFloat(Progress::MUSIC_VOLUME, 0.3f);
    stage.Store().SetFloat(Progress::MONEY, 500.0f);
    stage.Store().SetInt("PurchasedSkins1", 1);
    stage.Press("ResetButton");
    stage.Press("KeepButton");
    EXPECT_EQ(stage.Store().GetInt(Progress::CURRENT_LEVEL), 1) << "kept: nothing is reset without the confirmation";

    stage.Press("ResetButton");
    stage.Press("ConfirmResetButton");
    // Sorted because the order of Keys is not relied on. The full list is compared, so a leftover
    // such as the purchase or the level fails the test as much as a lost setting.
    std::vector<std::string> kept = stage.Store().Keys();
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{Progress::MUSIC_VOLUME, Progress::SOUND, Progress::VIBRATION}));
    // The key surviving is not enough; it must still hold the 0 written above.
    EXPECT_EQ(stage.Store().GetInt(Progress::VIBRATION, 1), 0);
    EXPECT_FALSE(TimeFreeze::IsFrozen());
    // Leaves a few frames for the change of scene to finish.
    stage.Frames(3);
    EXPECT_EQ(stage.Active().Name(), "LevelScene") << "a new player goes from the hub into the first stage";
}

// A real restart: one run of the game changes the setting through the panel, the next finds it.
TEST(SettingsAcrossRestartTest, TheSettingChosenInOneRunIsThereInTheNext)
{
    TempDir dir;
    // The three runs below get the same data directory, the only link between them, so the value
    // read at the end must have come from disk.
    const std::string data = "--data-dir " + Quote(dir.Path() / "data");
    ASSERT_EQ(testing_support::RunTidewell("progress " + data + " set CurrentLevel 1", dir.Path(), dir).Status, 0);
    // Escape opens the panel, the click flips the row and the second Escape closes it. The steps
    // lie five frames apart, and the run's 30 frames leave 15 after the last one.
    dir.Write("settings.json", R"({"events": [
        {"frame": 5, "key": "Escape"},
        {"frame": 10, "click": "SettingsVibration"},
        {"frame": 15, "key": "Escape"}
    ]})");
    const ToolRun played = testing_support::RunTidewell(
        "--headless --scene LevelHub --frames 30 --input " + Quote(dir.Path() / "settings.json") + " " + data, dir.Path(), dir);
    // Checked before reading the setting, so a run that failed shows its own error output and not
    // just a wrong value.
    ASSERT_EQ(played.Status, 0) << played.Err;
    const ToolRun read = testing_support::RunTidewell("progress " + data + " get Vibration", dir.Path(), dir);
    EXPECT_EQ(read.Out, "0\n") << read.Err;
}
