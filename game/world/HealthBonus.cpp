/*
 * Heals by a fraction, not a percentage: a `_percent` of 25 reaches AddHealth as 0.25.
 */
#include "game/world/HealthBonus.h"

#include "engine/scene/GameObject.h"
#include "game/player/PlayerHealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(HealthBonus)

void HealthBonus::Reflect(engine::Fields& f)
{
    BonusObject::Reflect(f);
    f("_percent", _percent).Range(0, 100);
}

bool HealthBonus::PickUp(engine::GameObject& collector)
{
    auto* health = collector.GetComponent<PlayerHealthHandler>();
    if (!health) return false;
    // The result of healing is not checked, so a player at full health still uses up the bonus.
    health->AddHealth(HealthPercent());
    return true;
}

} // namespace game
