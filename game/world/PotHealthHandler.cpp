#include "game/world/PotHealthHandler.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/world/PotObject.h"

namespace game {

TW_REGISTER_COMPONENT(PotHealthHandler)

void PotHealthHandler::Reflect(engine::Fields& f)
{
    HealthHandler::Reflect(f);
    f("_health", _health).Min(0);
}

// Whatever was authored, a pot takes two hits.
void PotHealthHandler::Start() { _health = HITS; }

void PotHealthHandler::DoDamage(float /*amount*/, bool /*showText*/)
{
    // Counted down to 0 and kept there: a pot that cannot break yet asks again at every hit.
    if (_health > 0) --_health;
    if (_health > 0) return;
    if (auto* pot = GetComponent<PotObject>()) pot->DestroyPot();
}

} // namespace game
