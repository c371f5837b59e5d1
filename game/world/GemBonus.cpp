/*
 * Adds a fixed number of gems to the inventory of the body that entered; without an inventory
 * PickUp refuses and nothing is shown.
 */
#include "game/world/GemBonus.h"

#include "engine/scene/GameObject.h"
#include "game/player/PlayerInventory.h"

namespace game {

TW_REGISTER_COMPONENT(GemBonus)

void GemBonus::Reflect(engine::Fields& f)
{
    BonusObject::Reflect(f);
    f("_gems", _gems).Min(0);
}

bool GemBonus::PickUp(engine::GameObject& collector)
{
    auto* inventory = collector.GetComponent<PlayerInventory>();
    if (!inventory) return false;
    inventory->AddGems(_gems);
    ShowAmount(_gems);
    return true;
}

} // namespace game
