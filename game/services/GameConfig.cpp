#include "game/services/GameConfig.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "engine/ui/Toggle.h"
#include "game/services/Progress.h"
#include "game/ui/GlobalUI.h"

namespace game {

TW_REGISTER_COMPONENT(GameConfig)

void GameConfig::Reflect(engine::Fields& f) { f("_properties", _properties).Required(); }

void GameConfig::Methods(engine::MethodTable& m) { m("SetVibration", &GameConfig::ApplyVibration); }

void GameConfig::Awake()
{
    engine::ClaimInstance(instance, *this);
}

void GameConfig::Start()
{
    _pause = false;
    _hasVibration = Progress::VibrationOn();
    // Shown without notifying: the toggle's listener would store the shown state, turning a
    // stored value other than 0 or 1 into 0.
    if (GlobalUI::instance && GlobalUI::instance->VibrationToggle) GlobalUI::instance->VibrationToggle->SetIsOn(_hasVibration, false);
}

void GameConfig::SetVibration(bool on)
{
    _hasVibration = on;
    Progress::SetVibration(on);
}

} // namespace game
