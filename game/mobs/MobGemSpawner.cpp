#include "game/mobs/MobGemSpawner.h"

#include "engine/core/Random.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/services/GameConfig.h"

namespace game {

TW_REGISTER_COMPONENT(MobGemSpawner)

void MobGemSpawner::Reflect(engine::Fields& f) { f("_gemPrefab", _gemPrefab); }

void MobGemSpawner::Start()
{
    if (auto* mob = GetComponent<MobBase>()) {
        engine::Ref<MobGemSpawner> self(this);
        mob->OnMobDestroyed.Add([self](MobBase* m) {
            if (self) self->MobDestroyed(m);
        });
    }
}

void MobGemSpawner::MobDestroyed(MobBase* mobBase)
{
    const int32_t roll = engine::Random::Global().Range(0, 100);
    const int32_t chance = GameConfig::instance ? GameConfig::instance->Properties().GemSpawnChance() : 0;
    if (chance >= roll && _gemPrefab && mobBase)
        engine::Instantiate(*_gemPrefab, mobBase->GetTransform().Position(), engine::Quat::Identity());
}

} // namespace game
