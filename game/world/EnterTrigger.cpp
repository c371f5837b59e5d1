/*
 * Both handlers ask the same `PlayerZone::IsPlayer`, so entering and leaving agree on who counts
 * as the player, and other bodies raise neither event.
 */
#include "game/world/EnterTrigger.h"

#include "engine/reflect/Fields.h"
#include "game/world/PlayerZone.h"

namespace game {

TW_REGISTER_COMPONENT(EnterTrigger)

void EnterTrigger::Reflect(engine::Fields& f)
{
    f("OnActivated", OnActivated);
    f("OnDeactivated", OnDeactivated);
}

void EnterTrigger::OnTriggerEnter(engine::Collider& other)
{
    if (PlayerZone::IsPlayer(other)) OnActivated.Invoke();
}

void EnterTrigger::OnTriggerExit(engine::Collider& other)
{
    if (PlayerZone::IsPlayer(other)) OnDeactivated.Invoke();
}

} // namespace game
