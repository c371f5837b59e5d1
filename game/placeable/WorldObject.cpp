#include "game/placeable/WorldObject.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/util/ExplosionPool.h"

namespace game {

TW_REGISTER_COMPONENT(WorldObject)

void WorldObject::Reflect(engine::Fields& f)
{
    f("_durability", _durability).Min(0);
    f("_weight", _weight).Min(0);
    f("_cost", _cost).Min(0);
    f("_maskObject", _maskObject);
    f("_destroyingSpeed", _destroyingSpeed).Above(0); // or the shrinking never ends
    f("_index", _index);
}

void WorldObject::SetGround(GroundObject* groundObject) { _groundObject = groundObject; }

void WorldObject::DoDamage(float amount)
{
    // Negative hits are ignored, and so is NaN, which would leave the durability NaN and
    // the object never destroyed.
    if (!(amount >= 0.0f)) return;
    if (_destroying || _durability <= 0.0f) return; // already being destroyed
    _durability -= amount;
    if (_durability <= 0.0f) StartDestroying();
}

void WorldObject::SilentDestroy()
{
    if (!_destroying) StartDestroying();
}

void WorldObject::StartDestroying()
{
    // Announced once per object, whichever way it goes: listeners refund the price and free
    // the cell, which must not happen twice.
    _destroying = true;
    OnObjectDestroyed.Invoke(this, _groundObject);
    StartRoutine(Destroying());
}

void WorldObject::InitLayer()
{
    // The index of the mask's set bit (the integer part of its log2); a mask without bits
    // leaves the layer as it is.
    if (_maskObject.Value != 0) {
        int layer = 31;
        while (!(_maskObject.Value & (1u << layer))) --layer;
        GetGameObject().SetLayer(layer);
    }
    if (auto* collider = GetComponent<engine::Collider>()) {
        auto frictionless = std::make_shared<engine::PhysicsMaterial>();
        frictionless->DynamicFriction = 0.0f;
        frictionless->StaticFriction = 0.0f;
        frictionless->FrictionCombineMode = engine::FrictionCombine::Minimum;
        collider->SetMaterial(std::move(frictionless));
    }
}

engine::Routine WorldObject::Destroying()
{
    engine::Transform& t = GetTransform();
    engine::Vec3 scale = t.LocalScale();
    const float speed = _destroyingSpeed;
    while (scale.x > 0.5f) {
        scale -= engine::Vec3::One() * (engine::Time::DeltaTime() * speed);
        t.SetLocalScale(scale);
        co_await engine::NextFrame{};
    }
    if (ExplosionPool::instance) {
        if (PoolParticle* effect = ExplosionPool::instance->Pop()) effect->GetTransform().SetPosition(t.Position());
    }
    engine::Destroy(GetGameObject());
}

} // namespace game
