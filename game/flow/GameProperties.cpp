/*
 * Binds each tuning value of the asset to a key spelled like its field; no limits are set on the
 * values here.
 */
#include "game/flow/GameProperties.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_ASSET(GameProperties)

void GameProperties::Reflect(engine::Fields& f)
{
    f("_pathDetectionRadius", _pathDetectionRadius);
    f("_playerAttackRange", _playerAttackRange);
    f("_playerAttackDamage", _playerAttackDamage);
    f("_waveStartInterval", _waveStartInterval);
    f("_gemSpawnChance", _gemSpawnChance);
}

} // namespace game
