#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/physics/Collision.h"
#include "engine/physics/WorldShape.h"
#include "engine/physics/bullet/LayeredBroadphase.h"
#include "engine/scene/LayerMask.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

namespace engine {

struct Bounds;
class Collider;
class Rigidbody;

// What the world keeps for one collider while it is in the world. Made again (Attach after
// Detach) when the collider's shape, layer, trigger flag, material or body changes; the
// world's record of its overlaps is kept apart, so such a change ends none of them.
struct ColliderBackend {
    Collider* Owner = nullptr; // the collider it belongs to, which deletes it before it goes
    // A weak handle to Owner, for the pairs and events that may outlive it.
    Ref<Collider> Handle;
    // The collider's instance id, which orders the two sides of each pair.
    uint64_t Serial = 0;
    size_t Index = 0; // in Impl::Colliders
    // The Bullet shape, built for ShapeScale.
    std::unique_ptr<btCollisionShape> Shape;
    // The Bullet object (a btRigidBody when IsBody), its user pointer this backend.
    std::unique_ptr<btCollisionObject> Object;
    Ref<Rigidbody> Body;     // the rigid body it moves with, if any
    Ref<Rigidbody> Attached; // its AttachedRigidbody(), switched on or not: who hears its contacts
    // Moves with a rigid body (Body is set).
    bool HasBody = false;
    bool IsBody = false;    // Object is that body's btRigidBody
    bool Kinematic = false; // of the body, when IsBody
    // The collider is a trigger volume.
    bool Trigger = false;
    WorldShape Cached; // the shape where it is now
    Vec3 ShapeScale;   // lossy scale the Bullet shape was built for
    // A body the simulation moves: its own collider, not kinematic.
    bool Dynamic() const { return IsBody && !Kinematic; }
};

// The backend a Bullet object was made for.
inline ColliderBackend* BackendOf(const btCollisionObject* o) { return static_cast<ColliderBackend*>(o->getUserPointer()); }

// Which pairs of colliders the broadphase keeps: only pairs that can produce an event or a
// push, on layers that collide.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Bullet works out contacts only for solid pairs with a moving body; trigger overlaps are
// tested exactly by the world itself.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override;
};

// The Bullet side of the physics world, and all the world knows of Bullet: it makes, places
// and removes the Bullet objects of colliders, steps the simulation, lists the pairs the
// broadphase keeps and the solid pairs that touch, and answers the broadphase and ray parts of
// queries. What joins and when, and which events a step gives, the world decides.
class BulletWorld {
public:
    // An empty world with the layered broadphase and the pair filter.
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    // The Bullet shape and object of a collider the world has read (PhysicsWorld::ReadCollider),
    // placed where it is: a rigid body for a body's own collider, a kinematic object for one
    // that moves with a body, a static one otherwise.
    static void MakeObject(ColliderBackend& b);
    // Into the simulation; a moving body gets its Rigidbody's gravity and motion.
    void Add(ColliderBackend& b);
    // Out of it; a moving body's motion is kept on its Rigidbody for the object made in its place.
    void Remove(ColliderBackend& b);
    // To where its shape is now (b.Cached), the shape made again when the scale changed.
    void Place(ColliderBackend& b);
    // Where the simulation put a moving body's object.
    static Vec3 Origin(const ColliderBackend& b);
    // The rotation the simulation gave it.
    static Quat Rotation(const ColliderBackend& b);
    // Updates the broadphase box of an object that was moved by hand.
    void RefreshBox(ColliderBackend& b) { _world.updateSingleAabb(b.Object.get()); }

    // One simulation step of exactly `dt` seconds (no substeps).
    void Simulate(float dt) { _world.stepSimulation(dt, 0, dt); }
    // Brings the broadphase's pairs up to date with where everything is.
    void FindPairs() { _broadphase.calculateOverlappingPairs(&_dispatch); }
    // Every pair the broadphase keeps, as f(a, b).
    template <class F>
    void ForEachPair(const F& f);
    // Every solid pair whose contacts Bullet found within 1 cm this step, as f(a, b, manifold).
    template <class F>
    void ForEachTouch(const F& f);
    // The contacts of a manifold as `self` sees them, with the other side's details.
    static void CopyContacts(const btPersistentManifold& manifold, Collider& self, Collider& other, Collision& out);

    // The colliders in the mask's layers whose boxes meet `bounds`.
    void Candidates(const Bounds& bounds, LayerMask mask, std::vector<ColliderBackend*>& out);
    // The nearest collider in the mask's layers (and triggers when asked) on the segment
    // from `origin` along the unit `dir` for `length`.
    bool Raycast(const Vec3& origin, const Vec3& dir, float length, LayerMask mask, bool triggers, RaycastHit& hit);

    // The motion of a Rigidbody's Bullet body; false while it has none in the world.
    static bool LinearVelocity(const Rigidbody& body, Vec3& velocity);
    // Radians per second; false while it has none in the world.
    static bool AngularVelocity(const Rigidbody& body, Vec3& velocity);
    // Sets the motion of its Bullet body, if it has one, and wakes it.
    static void SetLinearVelocity(const Rigidbody& body, const Vec3& velocity);
    // Radians per second, as SetLinearVelocity.
    static void SetAngularVelocity(const Rigidbody& body, const Vec3& velocity);
    // Metres per second squared, for the bodies in the world and those added later.
    void SetGravity(const Vec3& gravity);

private:
    btDefaultCollisionConfiguration _config;
    Dispatcher _dispatch{&_config};
    LayeredBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world;
    PairFilter _filter;

    // The Bullet body of a Rigidbody, while its own collider is in the world.
    static btRigidBody* RigidOf(const Rigidbody& body);
};

template <class F>
void BulletWorld::ForEachPair(const F& f)
{
    btBroadphasePairArray& pairs = _world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const auto* b = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        f(a, b);
    }
}

template <class F>
void BulletWorld::ForEachTouch(const F& f)
{
    for (int i = 0; i < _dispatch.getNumManifolds(); ++i) {
        const btPersistentManifold* m = _dispatch.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < m->getNumContacts(); ++k) touching = touching || m->getContactPoint(k).getDistance() <= 0.01f;
        if (!touching) continue;
        f(BackendOf(m->getBody0()), BackendOf(m->getBody1()), m);
    }
}

} // namespace engine
