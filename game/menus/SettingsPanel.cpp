/*
 * Opens and closes the settings panel with its help page and reset confirmation, and wipes the
 * stored progress on request. Open and Close work as a pair through _froze, which remembers
 * whether this panel stopped time or found it stopped. Back peels off one layer at a time and ends
 * in Close. ConfirmReset is a second way out that does not go through Close: it hides the panel,
 * thaws time itself and loads the hub.
 */
#include "game/menus/SettingsPanel.h"

#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TimeFreeze.h"
#include "game/flow/BootManager.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/ui/GlobalUI.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(SettingsPanel)

const std::vector<std::string>& SettingsPanel::KeptKeys()
{
    // The player's own settings outlive a reset; everything else is progress.
    static const std::vector<std::string> keys{Progress::VIBRATION, Progress::SOUND, Progress::SOUND_VOLUME,
                                               Progress::MUSIC_VOLUME};
    return keys;
}

void SettingsPanel::Reflect(engine::Fields& f)
{
    f("_panel", _panel);
    f("_vibration", _vibration);
    f("_helpPage", _helpPage);
    f("_resetConfirm", _resetConfirm);
    f("_volumeRows", _volumeRows);
}

void SettingsPanel::Methods(engine::MethodTable& m)
{
    m("Open", &SettingsPanel::Open);
    m("Close", &SettingsPanel::Close);
    m("SetVibration", &SettingsPanel::SetVibration);
    m("ShowHelp", &SettingsPanel::ShowHelp);
    m("HideHelp", &SettingsPanel::HideHelp);
    m("AskReset", &SettingsPanel::AskReset);
    m("CancelReset", &SettingsPanel::CancelReset);
    m("ConfirmReset", &SettingsPanel::ConfirmReset);
}

void SettingsPanel::Awake() { SetActive(_panel, false); }

void SettingsPanel::SetActive(const engine::Ref<engine::GameObject>& object, bool on)
{
    // An unset reference is skipped, so a scene may leave out any of these objects.
    if (object) object->SetActive(on);
}

bool SettingsPanel::IsActive(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveSelf(); }

void SettingsPanel::Open()
{
    // A second Open would find time frozen by the first and clear _froze, and Close would then
    // leave the game standing still.
    if (IsOpen()) return;
    // Must be read before the next line freezes time. Opened over a pause, it yields false and
    // Close leaves that pause in force.
    _froze = !engine::TimeFreeze::IsFrozen();
    engine::TimeFreeze::Set(true);
    if (_vibration) _vibration->SetIsOn(GameConfig::HasVibration(), false);
    SetActive(_helpPage, false);
    SetActive(_resetConfirm, false);
    SetActive(_panel, true);
}

void SettingsPanel::Close()
{
    if (!IsOpen()) return;
    SetActive(_panel, false);
    if (_froze) engine::TimeFreeze::Set(false);
    _froze = false;
}

bool SettingsPanel::IsOpen() const { return IsActive(_panel); }

void SettingsPanel::Back()
{
    // With the help page up, the first call hides only that page and the next one closes the
    // panel.
    if (IsActive(_helpPage)) HideHelp();
    else if (IsActive(_resetConfirm)) CancelReset();
    else Close();
}

void SettingsPanel::SetVibration(bool on)
{
    GameConfig::SetVibration(on);
    if (GlobalUI::instance && GlobalUI::instance->VibrationToggle) GlobalUI::instance->VibrationToggle->SetIsOn(on, false);
}

void SettingsPanel::ShowHelp() { SetActive(_helpPage, true); }
void SettingsPanel::HideHelp() { SetActive(_helpPage, false); }
void SettingsPanel::AskReset() { SetActive(_resetConfirm, true); }
void SettingsPanel::CancelReset() { SetActive(_resetConfirm, false); }

void SettingsPanel::ConfirmReset()
{
    engine::SettingsStore& store = engine::Runtime::Instance().Store();
    const std::vector<std::string>& kept = KeptKeys();
    for (const std::string& key : store.Keys()) {
        // Deletion is the default: a new player setting must be added to KeptKeys, or a reset
        // erases it with the progress.
        if (std::find(kept.begin(), kept.end(), key) == kept.end()) store.DeleteKey(key);
    }
    SetActive(_resetConfirm, false);
    SetActive(_panel, false);
    _froze = false;
    // Unlike Close, this also lifts a pause that was there before the panel opened, because the
    // game starts over from the hub.
    engine::TimeFreeze::Set(false);
    engine::SceneManager::Instance().LoadScene(BootManager::LEVEL_HUB);
}

} // namespace game
