/*
 * Opens and closes the pause menu and freezes game time along with it. Input arrives through
 * ReadControls, called from Update and from the frozen-frame event, and ends in Open or Back. Back
 * undoes one layer at a time, and Resume clears all the pause layers and lifts the freeze. Both
 * ways out of the scene, Restart and LeaveFor, go through Resume before they load.
 */
#include "game/menus/PauseMenu.h"

#include "engine/input/Input.h"
#include "engine/platform/AppFocus.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TimeFreeze.h"
#include "game/flow/BootManager.h"
#include "game/ui/PanelCover.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(PauseMenu)

void PauseMenu::Reflect(engine::Fields& f)
{
    f("_menu", _menu);
    f("_hubConfirm", _hubConfirm);
    f("_settings", _settings);
    f("_controls", _controls);
    f("_coveredBy", _coveredBy);
    f("_closable", _closable);
}

void PauseMenu::Methods(engine::MethodTable& m)
{
    m("Open", &PauseMenu::Open);
    m("Resume", &PauseMenu::Resume);
    m("Restart", &PauseMenu::Restart);
    m("AskHub", &PauseMenu::AskHub);
    m("CancelHub", &PauseMenu::CancelHub);
    m("ConfirmHub", &PauseMenu::ConfirmHub);
    m("OpenSettings", &PauseMenu::OpenSettings);
    m("Back", &PauseMenu::Back);
}

void PauseMenu::Awake()
{
    // A scene starts running, whatever the scene before it left behind.
    engine::TimeFreeze::Set(false);
    // The result is dropped on purpose: a focus loss from before this scene must not open the menu
    // on its first frame.
    engine::AppFocus::TakeLost();
    if (_menu) _menu->SetActive(false);
    if (_hubConfirm) _hubConfirm->SetActive(false);
    // Lets Escape and P work while time is frozen. The event does not depend on this component
    // being enabled, hence the check inside.
    _frozenToken = engine::TimeFreeze::OnFrozenFrame.Add(WhileAlive(*this, [](PauseMenu& menu) {
        if (menu.IsActiveAndEnabled()) menu.ReadControls();
    }));
}

void PauseMenu::OnDestroy() { engine::TimeFreeze::OnFrozenFrame.Remove(_frozenToken); }

void PauseMenu::Update()
{
    ReadControls();
    ShowControls();
}

void PauseMenu::ShowControls() const
{
    if (!_controls) return;
    const bool covered = AnyPanelShown(_coveredBy);
    // Touches the object only when its state has to change, not on every frame.
    if (_controls->ActiveSelf() == covered) _controls->SetActive(!covered);
}

void PauseMenu::ReadControls()
{
    // A focus loss takes precedence over keys pressed in the same frame. If time is already
    // frozen, whatever is open stays as it is.
    if (engine::AppFocus::TakeLost()) {
        if (!engine::TimeFreeze::IsFrozen()) Open();
        return;
    }
    if (engine::Input::GetKeyDown(engine::Key::Escape) || engine::Input::GetKeyDown(engine::Key::P)) Back();
}

bool PauseMenu::IsOpen() const { return _menu && _menu->ActiveSelf(); }

void PauseMenu::Open()
{
    // Without a menu object the settings panel stands in for it, and no freeze is set here.
    if (!_menu) {
        OpenSettings();
        return;
    }
    _menu->SetActive(true);
    engine::TimeFreeze::Set(true);
}

void PauseMenu::Resume()
{
    // Each part is closed whether or not it was open, so this can be called from any state.
    if (_settings) _settings->Close();
    if (_hubConfirm) _hubConfirm->SetActive(false);
    if (_menu) _menu->SetActive(false);
    engine::TimeFreeze::Set(false);
}

void PauseMenu::Back()
{
    // Innermost layer first: with the hub question open over the menu, one press closes the
    // question, a second resumes play and a third opens the menu again.
    if (_settings && _settings->IsOpen()) _settings->Back();
    else if (_hubConfirm && _hubConfirm->ActiveSelf()) CancelHub();
    else if (IsOpen()) Resume();
    else if (!CloseScenePanel()) Open();
}

bool PauseMenu::CloseScenePanel()
{
    // Walks from the end of the list, so later entries close first. One panel closes per call, and
    // empty or hidden entries are skipped.
    for (auto it = _closable.rbegin(); it != _closable.rend(); ++it) {
        if (*it && (*it)->ActiveInHierarchy()) {
            (*it)->SetActive(false);
            return true;
        }
    }
    return false;
}

void PauseMenu::Restart()
{
    const engine::Scene& active = GetGameObject().GetScene();
    Resume();
    engine::SceneManager& scenes = engine::SceneManager::Instance();
    // A scene started by name outside the build list (a demo scene) has no index.
    if (active.BuildIndex() >= 0) scenes.LoadScene(active.BuildIndex());
    else scenes.LoadScene(active.Name());
}

void PauseMenu::AskHub()
{
    // The menu stays open and time stays frozen underneath, so CancelHub only has to hide the
    // question.
    if (_hubConfirm) _hubConfirm->SetActive(true);
}

void PauseMenu::CancelHub()
{
    if (_hubConfirm) _hubConfirm->SetActive(false);
}

void PauseMenu::ConfirmHub() { LeaveFor(BootManager::LEVEL_HUB); }

void PauseMenu::LeaveFor(const char* scene)
{
    // Lifts the freeze before the load, so it is not carried into the next scene.
    Resume();
    engine::SceneManager::Instance().LoadScene(scene);
}

void PauseMenu::OpenSettings()
{
    if (_settings) _settings->Open();
}

} // namespace game
