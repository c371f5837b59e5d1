#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/object/Ref.h"
#include "game/menus/SettingsPanel.h"

#include <cstddef>
#include <vector>

namespace game {

// The player's pause. Its HUD control, Escape, P, a controller's start button and the
// browser's back open the menu (resume, restart the stage, settings, go to the hub behind a
// confirmation); the same keys close whatever is open on top. Losing the window's focus opens
// it too. While it is open all game time stands still (TimeFreeze): only the menu runs. It
// never touches the game's own pause flag, so a stage that flag stopped stays stopped.
// Without a menu (the hub) the back keys and the focus open the settings instead.
class PauseMenu final : public engine::Component {
    TW_COMPONENT(PauseMenu)

public:
    void Open();
    void Resume();
    bool IsOpen() const;
    // Loads the level scene again: the same stored stage and tower choice, and no result sent.
    void Restart();
    void AskHub();
    void CancelHub();
    void ConfirmHub();
    void OpenSettings();
    // What a back key does: closes the topmost open panel (its own, then the scene's
    // `_closable` ones), or opens the menu.
    void Back();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    static void Methods(engine::MethodTable& m);

private:
    // The keys and the focus, read in running and in frozen frames alike.
    void ReadControls();
    void LeaveFor(const char* scene);
    // The pause and speed controls give way to the panels over the stage (the towers panel,
    // the end-of-stage panel, the start's hint); the back keys still open the menu then.
    void ShowControls() const;
    // Closes the first shown of `_closable` (from its end); false when none is shown.
    bool CloseScenePanel();

    engine::Ref<engine::GameObject> _menu;
    engine::Ref<engine::GameObject> _hubConfirm;
    engine::Ref<SettingsPanel> _settings;
    engine::Ref<engine::GameObject> _controls;
    std::vector<engine::Ref<engine::GameObject>> _coveredBy;
    // Panels of the scene that a back key closes (the skin shop, the upgrade list), the last
    // shown of them first.
    std::vector<engine::Ref<engine::GameObject>> _closable;
    size_t _frozenToken = 0;
};

} // namespace game
