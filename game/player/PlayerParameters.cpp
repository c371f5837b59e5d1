/*
 * Binds the player's shared parts to their reflected names and returns those whose types the
 * header only declares. UpdateAnimator searches again for the two parts that belong to the visible
 * model and leaves the others as they are.
 */
#include "game/player/PlayerParameters.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"
#include "game/map/MapHandler.h"
#include "game/player/BaseController.h"
#include "game/player/IKController.h"
#include "game/player/PlayerInventory.h"

namespace game {

TW_REGISTER_COMPONENT(PlayerParameters)

void PlayerParameters::Reflect(engine::Fields& f)
{
    f("_rigidbody", _rigidbody);
    f("_animator", _animator);
    f("_legs", _legs);
    f("_controller", _controller);
    f("_collider", _collider);
    f("_inventory", _inventory);
    f("_mapHandler", _mapHandler);
}

BaseController* PlayerParameters::Controller() const { return _controller.Get(); }
IKController* PlayerParameters::Legs() const { return _legs.Get(); }
PlayerInventory* PlayerParameters::Inventory() const { return _inventory.Get(); }
MapHandler* PlayerParameters::Map() const { return _mapHandler.Get(); }

void PlayerParameters::UpdateAnimator()
{
    // Both references are overwritten even when a search finds nothing, so a model without
    // procedural legs does not keep those of the model before it.
    _animator = GetGameObject().GetComponentInChildren<engine::Animator>();
    _legs = GetGameObject().GetComponentInChildren<IKController>();
}

} // namespace game
