/*
 * Publishes the config instance and loads the vibration flag from saved progress at start, while
 * SetVibration writes later changes back.
 */
#include "game/services/GameConfig.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneSingleton.h"
#include "game/services/Progress.h"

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
    // The flag is set before this call, so a listener that asks HasVibration() gets the value it
    // was passed.
    OnVibrationRead.Invoke(_hasVibration);
}

void GameConfig::SetVibration(bool on)
{
    _hasVibration = on;
    Progress::SetVibration(on);
}

} // namespace game
