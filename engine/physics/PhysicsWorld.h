#pragma once

#include "engine/core/OneAtATime.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Collision.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SceneChangeListener.h"

#include <cstdint>
#include <memory>
#include <span>

namespace engine {

struct ColliderBackend;
class Collider;
class Rigidbody;
class Transform;

// The physics world of the running scene, on Bullet. Colliders join it while enabled and
// active; each fixed step it syncs moved transforms, simulates, writes bodies back, finds
// the step's trigger (enter, stay, exit) and collision (enter) events, copying contact data,
// and only then tells them, in a fixed order. A handler may therefore change any body or
// collider; a collider that leaves the world during the handlers adds its exits after the
// step's events. Queries filter by layer mask, write into caller buffers and list colliders
// in creation order; they are safe inside contact callbacks. Main thread only.
class PhysicsWorld final : public SceneChangeListener, public OneAtATime<PhysicsWorld> {
public:
    // What OneAtATime calls it in its errors.
    static constexpr const char* SERVICE_NAME = "physics world";

    // Becomes the running world (Instance, Current) until it is destroyed; make it before the
    // scenes whose colliders are to join it.
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // For colliders and bodies themselves (OnEnable, OnDisable, their setters).
    // Joins the world; nothing is told until the next step finds its overlaps.
    void Add(Collider& collider);
    // Leaves the world: its overlaps end with an exit to both sides.
    void Remove(Collider& collider);
    // Leaves the world without telling anyone (a collider being deleted).
    void Forget(Collider& collider);
    // Makes the world's copy again after a change of shape, trigger flag, material or body;
    // its overlaps and contacts go on.
    void Refresh(Collider& collider);
    // Remakes the colliders of `body`'s object and its children (a setter changed the body).
    void RigidbodyChanged(Rigidbody& body);
    // Remakes the colliders on that object only (not its children) for its new layer.
    void ObjectLayerChanged(Transform& transform);
    // What the scenes tell it (the runtime makes it their listener): it brings moved
    // transforms in before the next step or query and filters colliders again.
    void TransformMoved(Transform& transform) override;
    void ParentChanged(Transform& transform) override;
    void LayerChanged(GameObject& object) override;

    // One fixed step of `dt` seconds, with its callbacks.
    void Step(float dt);
    // Brings every moved transform into the world (queries do this by themselves).
    void SyncTransforms();

    // Colliders on `mask` whose shapes touch or overlap the query shape (world space,
    // metres), into `results` (as many as it holds), in creation order; returns how many.
    // Triggers count when Layers::QueriesHitTriggers().
    int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, LayerMask mask);
    // A box of `halfExtents` metres turned by `rotation`.
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::span<Collider*> results,
                   LayerMask mask);
    // A capsule between the centres `a` and `b` of its end spheres.
    int OverlapCapsule(const Vec3& a, const Vec3& b, float radius, std::span<Collider*> results, LayerMask mask);
    // Whether OverlapSphere would find at least one.
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask);
    // The first collider on `mask` along the ray within `maxDistance` metres (infinity: far
    // beyond any level); a zero direction hits nothing.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask);

    // Through Rigidbody: metres (radians) per second.
    Vec3 Velocity(const Rigidbody& body) const;
    // Kept on the body; a moving body in the world takes it at once and wakes.
    void SetVelocity(Rigidbody& body, const Vec3& velocity);
    // The world's value while the body is in it, else what was last set.
    Vec3 AngularVelocity(const Rigidbody& body) const;
    // As SetVelocity, radians per second.
    void SetAngularVelocity(Rigidbody& body, const Vec3& velocity);

    // Metres per second squared; (0, -9.81, 0) unless the physics file says otherwise.
    void SetGravity(const Vec3& gravity);
    // Colliders in the world now (enabled, on active objects).
    size_t ColliderCount() const;
    // Trigger pairs overlapping as of the last step.
    size_t TriggerPairCount() const;

    struct Impl;

private:
    // Joins the world in three steps: read the collider, make its Bullet object, add that
    // (BulletWorld::MakeObject, BulletWorld::Add).
    void Attach(Collider& collider);
    std::unique_ptr<ColliderBackend> ReadCollider(Collider& collider);
    void Detach(Collider& collider);
    void Unlink(Collider& collider);
    void EndOverlaps(const Collider& collider, bool tell);
    void WriteBackBodies();
    void FindTriggerOverlaps();
    void FindTouches();
    void CollectTriggerEvents();
    void CollectCollisionEvents();
    void DeliverEvents(size_t first);

    std::unique_ptr<Impl> _impl;
};

} // namespace engine
