#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace game {

// The player's settings, reachable from the hub and from the pause menu: vibration, sound on
// or off, the sound and music volumes, a page that explains the controls, and "reset
// progress" behind a confirmation. Every change is stored and heard at once. While it is open
// all game time stands still (it freezes time itself when opened from the hub and leaves a
// pause it found as it was).
class SettingsPanel final : public engine::Component {
    TW_COMPONENT(SettingsPanel)

public:
    // Stored keys that are the player's settings, not progress: a reset keeps them.
    static const std::vector<std::string>& KeptKeys();

    void Open();
    void Close();
    bool IsOpen() const;
    // The back control: closes the help page or the confirmation if one is open, else the
    // panel.
    void Back();
    // The vibration row's toggle; the HUD's own toggle follows.
    void SetVibration(bool on);
    // The sound row's toggle: the same setting as the HUD's sound switch, which follows.
    void SetSound(bool on);
    // A volume a tenth down or up, within 0 and 1.
    void SoundVolumeDown();
    void SoundVolumeUp();
    void MusicVolumeDown();
    void MusicVolumeUp();
    void ShowHelp();
    void HideHelp();
    void AskReset();
    void CancelReset();
    // Deletes every stored key but the settings, then starts the game over from the hub as a
    // new player would.
    void ConfirmReset();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    static void Methods(engine::MethodTable& m);

private:
    static void SetActive(const engine::Ref<engine::GameObject>& object, bool on);
    static bool IsActive(const engine::Ref<engine::GameObject>& object);
    // `volume` moved by `steps` tenths, rounded to a tenth (so ten steps always reach an end)
    // and kept within 0 and 1.
    static float Stepped(float volume, int steps);
    void StepSoundVolume(int steps);
    void StepMusicVolume(int steps);
    // The rows show the stored settings.
    void ShowSettings();

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Toggle> _vibration;
    engine::Ref<engine::GameObject> _helpPage;
    engine::Ref<engine::GameObject> _resetConfirm;
    engine::Ref<engine::Toggle> _sound;
    engine::Ref<engine::Text> _soundVolumeText;
    engine::Ref<engine::Text> _musicVolumeText;
    // Whether Open froze time (and Close thaws it).
    bool _froze = false;
};

} // namespace game
