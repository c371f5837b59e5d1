#pragma once

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"

namespace game {

class BaseController;
class IKController;
class MapHandler;
class PlayerInventory;

// The hub of the player object: the parts the player's components share. Every part is
// authored. The animation and the procedural legs belong to the visible model and are read
// through AnimController and Legs at the moment of use: a skin swap replaces the model and
// calls UpdateAnimator.
class PlayerParameters final : public engine::Component {
    TW_COMPONENT(PlayerParameters)

public:
    engine::Rigidbody* Physics() const { return _rigidbody.Get(); }
    engine::Animator* AnimController() const { return _animator.Get(); }
    // The model's procedural body (feet and arms); none for a model without one.
    IKController* Legs() const;
    BaseController* Controller() const;
    engine::CapsuleCollider* Collider() const { return _collider.Get(); }
    PlayerInventory* Inventory() const;
    MapHandler* Map() const;

    // The animation becomes the first one on this object or its active children, and the
    // legs the first procedural body there.
    void UpdateAnimator();

    void Reflect(engine::Fields& f) override;

private:
    engine::Ref<engine::Rigidbody> _rigidbody;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<IKController> _legs;
    engine::Ref<BaseController> _controller;
    engine::Ref<engine::CapsuleCollider> _collider;
    engine::Ref<PlayerInventory> _inventory;
    engine::Ref<MapHandler> _mapHandler;
};

} // namespace game
