/*
 * Passes two calls, registered by name in the method table, on to the player's inventory.
 */
#include "game/player/PlaceAnimHandler.h"

#include "engine/reflect/Fields.h"
#include "engine/reflect/MethodTable.h"
#include "game/player/PlayerInventory.h"

namespace game {

TW_REGISTER_COMPONENT(PlaceAnimHandler)

void PlaceAnimHandler::Reflect(engine::Fields& f) { f("_playerParameters", _playerParameters); }

void PlaceAnimHandler::Methods(engine::MethodTable& m)
{
    m("Teleport", &PlaceAnimHandler::Teleport);
    m("Animated", &PlaceAnimHandler::Animated);
}

void PlaceAnimHandler::Teleport()
{
    // Both links are checked in turn: without player parameters, or with parameters that have no
    // inventory, the event simply has no effect.
    if (PlayerInventory* inventory = _playerParameters ? _playerParameters->Inventory() : nullptr) inventory->TeleportBack();
}

void PlaceAnimHandler::Animated()
{
    if (PlayerInventory* inventory = _playerParameters ? _playerParameters->Inventory() : nullptr) inventory->PlacingEnd();
}

} // namespace game
