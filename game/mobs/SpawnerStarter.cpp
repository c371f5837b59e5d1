/*
 * Hands the same multiplier and delay flag to the spawners that the map handler finds in the
 * level, starting them all in one pass.
 */
#include "game/mobs/SpawnerStarter.h"

#include "engine/reflect/Fields.h"
#include "game/mobs/MobCreator.h"

#include <vector>

namespace game {

TW_REGISTER_COMPONENT(SpawnerStarter)

void SpawnerStarter::Reflect(engine::Fields& f)
{
    f("_mapHandler", _mapHandler);
    f("_paramsMultiplier", _paramsMultiplier).Min(0);
    f("_startDelay", _startDelay);
}

void SpawnerStarter::Start()
{
    if (!_mapHandler) return;
    std::vector<MobCreator*> spawners;
    _mapHandler->FindInLevel(spawners);
    for (MobCreator* spawner : spawners) {
        // Set before StartGeneration, so the multiplier is in place when generation begins.
        spawner->SetParamsMultiplier(_paramsMultiplier);
        spawner->StartGeneration(_startDelay);
    }
}

} // namespace game
