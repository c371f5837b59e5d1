#include "game/util/TeslaPool.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(TeslaPool)

void TeslaPool::Reflect(engine::Fields& f)
{
    f("Count", Count);
    f("Prefab", Prefab);
}

void TeslaPool::Awake() { instance = this; }

void TeslaPool::Start()
{
    if (Prefab) Create(Count, *Prefab);
}

} // namespace game
