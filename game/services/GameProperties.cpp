/*
 * Binds the tuning values to their authored names and gives each its allowed range.
 */
#include "game/services/GameProperties.h"

#include "engine/reflect/Fields.h"
#include "game/services/WaveData.h"

namespace game {

TW_REGISTER_ASSET(GameProperties)

void GameProperties::Reflect(engine::Fields& f)
{
    // DetectionRadiusSqr squares this, so a negative radius would pass for a positive one.
    f("_pathDetectionRadius", _pathDetectionRadius).Min(0);
    f("_playerAttackRange", _playerAttackRange).Min(0);
    f("_playerAttackDamage", _playerAttackDamage).Min(0);
    f("_waveStartInterval", _waveStartInterval).Range(0, WaveData::MAX_SECONDS);
    f("_gemSpawnChance", _gemSpawnChance).Range(0, 100); // percent
}

} // namespace game
