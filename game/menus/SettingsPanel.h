#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Toggle.h"

#include <string>
#include <vector>

namespace game {

// The player's settings, reachable from the hub and from the pause menu: vibration, a page
// that explains the controls, and "reset progress" behind a confirmation. Every change is
// stored at once. While it is open all game time stands still (it freezes time itself when
// opened from the hub and leaves a pause it found as it was). The sound and music volume
// rows go under `_volumeRows` once the game has sound; their stored keys then join
// KEPT_KEYS.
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

    engine::Ref<engine::GameObject> _panel;
    engine::Ref<engine::Toggle> _vibration;
    engine::Ref<engine::GameObject> _helpPage;
    engine::Ref<engine::GameObject> _resetConfirm;
    engine::Ref<engine::GameObject> _volumeRows;
    // Whether Open froze time (and Close thaws it).
    bool _froze = false;
};

} // namespace game
