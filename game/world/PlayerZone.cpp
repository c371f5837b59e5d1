/*
 * Recognises the player by a PlayerController on the collider's object, not by tag or layer.
 */
#include "game/world/PlayerZone.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerController.h"

namespace game {

bool PlayerZone::IsPlayer(const engine::Collider& other) { return other.GetGameObject().GetComponent<PlayerController>() != nullptr; }

} // namespace game
