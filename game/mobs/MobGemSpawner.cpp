/*
 * Listens for the death of the mob on its own object and rolls for a gem at that moment.
 */
#include "game/mobs/MobGemSpawner.h"

#include "engine/core/Random.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"
#include "game/util/WhileAlive.h"

namespace game {

TW_REGISTER_COMPONENT(MobGemSpawner)

void MobGemSpawner::Reflect(engine::Fields& f) { f("_gemPrefab", _gemPrefab); }

void MobGemSpawner::Start()
{
    if (auto* mob = GetComponent<MobBase>()) {
        mob->OnMobDestroyed.Add(WhileAlive(*this, &MobGemSpawner::MobDestroyed));
    }
}

void MobGemSpawner::MobDestroyed(MobBase* mobBase)
{
    const int32_t roll = engine::Random::Global().Range(0, 100);
    // Without a config the chance is 0, which only a roll of 0 meets.
    const int32_t chance = GameConfig::instance ? GameConfig::instance->Properties().GemSpawnChance() : 0;
    // The mob's position can still be read, as its object is destroyed only after its listeners
    // have run.
    if (chance >= roll && _gemPrefab && mobBase)
        engine::Instantiate(*_gemPrefab, mobBase->GetTransform().Position(), engine::Quat::Identity());
}

} // namespace game
