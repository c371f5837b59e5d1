#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/physics/Collision.h"
#include "engine/reflect/Fields.h"

#include <cstdint>
#include <memory>

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// The physics world of the running scene, on Bullet. Colliders join it while enabled and
// active; each fixed step it syncs moved transforms, simulates, writes bodies back and sends
// trigger (enter, stay, exit) and collision (enter) callbacks in a fixed order. Queries
// filter by layer mask, write into caller buffers and list colliders in creation order.
class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld& Instance();
    static PhysicsWorld* Current();

    void Add(Collider& collider);
    void Remove(Collider& collider);
    void Forget(Collider& collider);
    void Refresh(Collider& collider);
    void RigidbodyChanged(Rigidbody& body);
    void ObjectLayerChanged(Transform& transform);

    void Step(float dt);
    // Brings every moved transform into the world (queries do this by themselves).
    void SyncTransforms();

    int OverlapSphere(const Vec3& center, float radius, Collider** results, int capacity, LayerMask mask);
    int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, Collider** results,
                   int capacity, LayerMask mask);
    int OverlapCapsule(const Vec3& a, const Vec3& b, float radius, Collider** results, int capacity, LayerMask mask);
    bool CheckSphere(const Vec3& center, float radius, LayerMask mask);
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask);

    Vec3 Velocity(const Rigidbody& body) const;
    void SetVelocity(Rigidbody& body, const Vec3& velocity);
    Vec3 AngularVelocity(const Rigidbody& body) const;
    void SetAngularVelocity(Rigidbody& body, const Vec3& velocity);

    void SetGravity(const Vec3& gravity);
    size_t ColliderCount() const;
    size_t TriggerPairCount() const;

    struct Impl;

private:
    void Attach(Collider& collider);
    void Detach(Collider& collider);
    void Unlink(Collider& collider);
    void EndOverlaps(const Collider& collider, bool tell);
    void ParentChanged(Transform& transform);
    void WriteBackBodies();
    void FindTriggerOverlaps();
    void FindTouches();
    void CollectTriggerEvents();
    void CollectCollisionEvents();
    void DeliverEvents(size_t first);

    std::unique_ptr<Impl> _impl;
};

} // namespace engine
