#include "game/util/TextPool.h"

#include "engine/reflect/Fields.h"

namespace game {

TW_REGISTER_COMPONENT(TextPool)

void TextPool::Reflect(engine::Fields& f)
{
    f("Count", Count);
    f("Prefab", Prefab);
}

void TextPool::Awake() { instance = this; }

void TextPool::Start()
{
    if (Prefab) Create(Count, *Prefab);
}

} // namespace game
