/*
 * Derives the hub's whole state from the saved level number, in one pass at Start. The level
 * divided by the length of the list gives the completed passes, which decide the endless portal
 * and the one-time event. The stage and the inventory are reset before the possible jump to the
 * level scene, so that scene is asked for with both already cleared.
 */
#include "game/flow/HubManager.h"

#include "engine/platform/Runtime.h"
#include "engine/platform/SettingsStore.h"
#include "engine/reflect/Fields.h"
#include "game/flow/BootManager.h"
#include "game/services/GameConfig.h"
#include "game/services/Progress.h"
#include "game/meta/AnalyticLevelEvent.h"
#include "game/ui/GlobalUI.h"
#include "game/world/PortalObject.h"

namespace game {

TW_REGISTER_COMPONENT(HubManager)

namespace {
constexpr float FADE_SPEED = 8.0f;
} // namespace

void HubManager::Reflect(engine::Fields& f)
{
    f("_levelData", _levelData);
    f("_levelPortal", _levelPortal);
    f("_endlessPortal", _endlessPortal);
}

std::string HubManager::Caption(const char* format, int32_t value)
{
    std::string text = format;
    const size_t at = text.find("{0}");
    // Just the first "{0}" is filled; a caption without one comes back unchanged.
    if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
    return text;
}

void HubManager::Start()
{
    GameConfig::SetPause(false);
    if (GlobalUI::instance) {
        if (Fader* fader = GlobalUI::instance->FadePanel()) fader->FadeOut([] {}, FADE_SPEED);
    }
    const int32_t level = Progress::CurrentLevel();
    const int32_t count = _levelData ? _levelData->CountLevels() : 0;
    // Whole division: with 10 levels, level 9 gives 0 passes and level 10 gives 1. A missing or
    // empty list counts as 0 passes and avoids dividing by zero.
    const int32_t passes = count > 0 ? level / count : 0;

    // The level portal always leads on; the endless one opens after a whole pass.
    if (_levelPortal) {
        _levelPortal->SetActivePortal(true);
        _levelPortal->SetText(Caption(LEVEL_CAPTION, level + 1));
    }
    if (_endlessPortal) {
        _endlessPortal->SetActivePortal(passes > 0);
        _endlessPortal->SetText(passes > 0 ? std::string(ENDLESS_CAPTION) : Caption(LOCKED_ENDLESS_CAPTION, count));
    }
    engine::SettingsStore& store = engine::Runtime::Instance().Store();
    // The key's presence marks the event as sent; its value is not read.
    if (passes > 0 && !store.HasKey(Progress::NEW_GAME_PLUS)) {
        tidewell::analytic::AnalyticLevelEvent::NewGamePlus();
        store.SetInt(Progress::NEW_GAME_PLUS, 1);
    }
    store.DeleteKey(Progress::INVENTORY);
    Progress::SetCurrentStage(0);
    if (level == 0 && BootManager::instance) BootManager::instance->LoadLevel(true);
}

} // namespace game
