#pragma once

#include "engine/core/Bounds.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/WorldShape.h"
#include "engine/scene/Component.h"

#include <memory>

namespace engine {

class Rigidbody;
struct ColliderBackend;

// Base of the box, sphere and capsule colliders. A collider is a trigger volume (it reports
// overlaps and never pushes) or solid. It is in the physics world while it is enabled and
// its object is active. The transform's scale applies to its shape.
//
// Every setter may be called at any time, also from the collider's own contact callbacks:
// the world refreshes its copy of the collider and the overlaps it is part of go on (the
// next step tells which still hold). Switching it off ends its overlaps at once, with an
// exit to both sides (inside a step's callbacks, after that step's events).
class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports overlaps (OnTrigger*) and never pushes; a solid collider pushes and
    // reports OnCollisionEnter.
    bool IsTrigger() const { return _isTrigger; }
    // Takes effect in the world at once; its overlaps go on.
    void SetTrigger(bool trigger);
    // The shape's centre in the object's local space, metres before the object's scale.
    const Vec3& Center() const { return _center; }
    // Local space, metres before the object's scale.
    void SetCenter(const Vec3& center);
    // Friction and its combine mode; none: friction 0.6, averaged.
    const std::shared_ptr<PhysicsMaterial>& Material() const { return _material; }
    // Null for the default material.
    void SetMaterial(std::shared_ptr<PhysicsMaterial> material);

    // The rigid body this collider moves with: on its object or the nearest ancestor.
    Rigidbody* AttachedRigidbody() const;
    // The shape where the object is now, in world space (metres).
    WorldShape GetWorldShape() const;
    // The world-space box (metres) around GetWorldShape().
    Bounds GetBounds() const { return GetWorldShape().GetBounds(); }

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

    // The physics world's record of this collider while it is in the world; for the world only.
    ColliderBackend* Backend() const { return _backend; }
    // Set and cleared by the physics world only.
    void SetBackend(ColliderBackend* backend) { _backend = backend; }

protected:
    // Shape parameters changed: the physics world rebuilds its copy.
    void ShapeChanged();

private:
    bool _isTrigger = false;
    Vec3 _center;
    std::shared_ptr<PhysicsMaterial> _material;
    ColliderBackend* _backend = nullptr;
};

class BoxCollider final : public Collider {
    TW_COMPONENT(BoxCollider)

public:
    // Full edge lengths in metres, before the object's scale.
    const Vec3& Size() const { return _size; }
    // Metres, before the object's scale; the world's copy is rebuilt at once.
    void SetSize(const Vec3& size);
    void Reflect(Fields& f) override;

private:
    Vec3 _size{1.0f, 1.0f, 1.0f};
};

class SphereCollider final : public Collider {
    TW_COMPONENT(SphereCollider)

public:
    // Metres, times the largest axis of the object's scale.
    float Radius() const { return _radius; }
    // Metres, before the object's scale; the world's copy is rebuilt at once.
    void SetRadius(float radius);
    void Reflect(Fields& f) override;

private:
    float _radius = 0.5f;
};

// A capsule along one local axis (0 = X, 1 = Y, 2 = Z); its height includes the end caps.
// Radius and height are metres before the object's scale.
class CapsuleCollider final : public Collider {
    TW_COMPONENT(CapsuleCollider)

public:
    // Metres before the object's scale, times the larger of the two scale axes across the capsule.
    float Radius() const { return _radius; }
    // End to end, caps included, metres before the scale along the axis; never shorter than
    // two radii in the world.
    float Height() const { return _height; }
    // The local axis it lies along: 0 X, 1 Y (the default), 2 Z.
    int32_t Direction() const { return _direction; }
    // Metres; the world's copy is rebuilt at once.
    void SetRadius(float radius);
    // Metres, caps included; the world's copy is rebuilt at once.
    void SetHeight(float height);
    void Reflect(Fields& f) override;

private:
    float _radius = 0.5f;
    float _height = 2.0f;
    int32_t _direction = 1;
};

} // namespace engine
