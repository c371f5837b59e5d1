#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/LayeredBroadphase.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

// What the world keeps for one collider.
struct ColliderBackend {
    Collider* Owner = nullptr;
    Ref<Collider> Handle;
    uint64_t Serial = 0;
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    Rigidbody* Body = nullptr; // the rigid body it moves with, if any
    bool IsBody = false;       // Object is that body's btRigidBody
    WorldShape Cached;         // the shape where it is now
    Vec3 ShapeScale;           // lossy scale the Bullet shape was built for
    size_t Index = 0;          // its place in the world's list of colliders
    bool Dynamic() const { return IsBody && !Body->IsKinematic(); }
    bool Trigger() const { return Owner->IsTrigger(); }
};

namespace {

PhysicsWorld* g_world = nullptr;

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

ColliderBackend* BackendOf(const btCollisionObject* o) { return static_cast<ColliderBackend*>(o->getUserPointer()); }

uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) ^ b : (b << 32) ^ a; }

// Which pairs of colliders the broadphase keeps: only pairs that can produce an event or a
// push, on layers that collide.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override
    {
        const auto* a = BackendOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const auto* b = BackendOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a->Body && !b->Body) return false;
        if (a->Body && a->Body == b->Body) return false;
        if (!Layers::Collide(a->Owner->GetGameObject().Layer(), b->Owner->GetGameObject().Layer())) return false;
        if (!a->Trigger() && !b->Trigger() && !a->Dynamic() && !b->Dynamic()) return false;
        return true;
    }
};

// Bullet works out contacts only for solid pairs with a moving body; trigger overlaps are
// tested exactly by the world itself.
class Dispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override
    {
        const auto* a = BackendOf(o0);
        const auto* b = BackendOf(o1);
        return !a->Trigger() && !b->Trigger() && (a->Dynamic() || b->Dynamic());
    }
};

btScalar CombineFriction(const btCollisionObject* o0, const btCollisionObject* o1)
{
    return PhysicsMaterial::Combine(BackendOf(o0)->Owner->Material().get(), BackendOf(o1)->Owner->Material().get());
}

struct Pair {
    uint64_t Key;
    Ref<Collider> A; // lower serial
    Ref<Collider> B;
};

bool PairLess(const Pair& x, const Pair& y) { return x.Key < y.Key; }

} // namespace

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration Config;
    Dispatcher Dispatch{&Config};
    LayeredBroadphase Broadphase{[](const btCollisionObject* o) {
                                     const auto* b = BackendOf(o);
                                     return b ? b->Owner->GetGameObject().Layer() : 0;
                                 },
                                 // Without a body a collider can only pair with moving ones (PairFilter).
                                 [](const btCollisionObject* o) {
                                     const auto* b = BackendOf(o);
                                     return b && !b->Body;
                                 }};
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatch, &Broadphase, &Solver, &Config};
    PairFilter Filter;
    std::vector<ColliderBackend*> Colliders;
    std::vector<Ref<Transform>> Dirty;
    std::vector<Pair> Triggers;       // overlapping trigger pairs after the last step
    std::vector<Pair> Collisions;     // touching solid pairs after the last step
    std::vector<Pair> NextTriggers;
    std::vector<Pair> NextCollisions;
    std::vector<ColliderBackend*> QueryHits;
    std::vector<Collider*> Scratch;

    Impl()
    {
        World.setGravity(btVector3(0, -9.81f, 0));
        World.getPairCache()->setOverlapFilterCallback(&Filter);
        World.getDispatchInfo().m_allowedCcdPenetration = 0.0001f;
        // Only bodies the simulation moves need their boxes refreshed by it; the world
        // refreshes the ones the scene moves itself.
        World.setForceUpdateAllAabbs(false);
        gCalculateCombinedFrictionCallback = CombineFriction;
    }
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>())
{
    g_world = this;
    Transform::PhysicsChanged = [](Transform& t) {
        if (g_world) g_world->_impl->Dirty.emplace_back(&t);
    };
    GameObject::LayerChanged = [](GameObject& o) {
        if (g_world) g_world->ObjectLayerChanged(o.GetTransform());
    };
}

PhysicsWorld::~PhysicsWorld()
{
    while (!_impl->Colliders.empty()) Remove(*_impl->Colliders.back()->Owner);
    if (g_world == this) {
        g_world = nullptr;
        Transform::PhysicsChanged = nullptr;
        GameObject::LayerChanged = nullptr;
    }
}

PhysicsWorld& PhysicsWorld::Instance()
{
    if (!g_world) throw std::logic_error("no physics world");
    return *g_world;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

// ---- Shapes and objects --------------------------------------------------------------------

namespace {

std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const WorldShape& shape)
{
    switch (shape.Type) {
    case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(shape.Radius, 1e-4f));
    case WorldShape::Kind::Box: {
        const Vec3 h = shape.HalfExtents;
        return std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
    }
    case WorldShape::Kind::Capsule: {
        const float length = (shape.SegmentB - shape.SegmentA).Magnitude();
        const float r = std::max(shape.Radius, 1e-4f);
        const int axis = static_cast<const CapsuleCollider&>(c).Direction();
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
        return std::make_unique<btCapsuleShape>(r, length);
    }
    }
    return nullptr;
}

btTransform PlacementOf(const ColliderBackend& b)
{
    btTransform t;
    t.setOrigin(ToBt(b.Cached.Center));
    t.setRotation(ToBt(b.Owner->GetTransform().Rotation()));
    return t;
}

// The scale changed: the Bullet shape is made again at the new size, in place, so the
// collider's overlaps go on without a leave and a new enter.
void RebuildShape(ColliderBackend& b)
{
    std::unique_ptr<btCollisionShape> shape = MakeShape(*b.Owner, b.Cached);
    b.Object->setCollisionShape(shape.get());
    if (b.Dynamic()) {
        auto* rigid = static_cast<btRigidBody*>(b.Object.get());
        const float mass = std::max(b.Body->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
    }
    b.Shape = std::move(shape);
    b.ShapeScale = b.Owner->GetTransform().LossyScale();
}

} // namespace

void PhysicsWorld::Add(Collider& collider)
{
    if (collider.Backend()) return;
    Impl& w = *_impl;
    auto backend = std::make_unique<ColliderBackend>();
    ColliderBackend& b = *backend;
    b.Owner = &collider;
    b.Handle = &collider;
    b.Serial = collider.InstanceId();
    Rigidbody* body = collider.AttachedRigidbody();
    if (body && !body->IsActiveAndEnabled()) body = nullptr;
    b.Body = body;
    if (body && &body->GetGameObject() == &collider.GetGameObject()) {
        Collider* current = body->BodyCollider();
        if (!current) {
            b.IsBody = true;
        } else if (current->IsTrigger() && !collider.IsTrigger()) {
            // A solid collider takes the body over from a trigger.
            b.IsBody = true;
            body->SetBodyCollider(&collider);
            Refresh(*current);
        }
        if (b.IsBody) body->SetBodyCollider(&collider);
    }
    b.Cached = collider.GetWorldShape();
    b.ShapeScale = collider.GetTransform().LossyScale();
    b.Shape = MakeShape(collider, b.Cached);

    const btTransform placement = PlacementOf(b);
    int flags = 0;
    if (b.IsBody) {
        const bool kinematic = body->IsKinematic();
        const float mass = kinematic ? 0.0f : std::max(body->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!kinematic) b.Shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.Shape.get(), inertia);
        info.m_startWorldTransform = placement;
        info.m_linearDamping = body->Drag();
        info.m_angularDamping = body->AngularDrag();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setAngularFactor(btVector3(body->FreezeRotationX() ? 0.0f : 1.0f, body->FreezeRotationY() ? 0.0f : 1.0f,
                                          body->FreezeRotationZ() ? 0.0f : 1.0f));
        rigid->setLinearFactor(btVector3(body->_freezePositionX ? 0.0f : 1.0f, body->_freezePositionY ? 0.0f : 1.0f,
                                         body->_freezePositionZ ? 0.0f : 1.0f));
        if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.Object = std::move(rigid);
    } else {
        b.Object = std::make_unique<btCollisionObject>();
        b.Object->setWorldTransform(placement);
        flags |= b.Body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    if (collider.IsTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.Object->setCollisionShape(b.Shape.get());
    b.Object->setCollisionFlags(flags);
    b.Object->setUserPointer(&b);
    b.Object->setFriction(collider.Material() ? collider.Material()->DynamicFriction : 0.6f);
    // Only bodies the simulation moves stay awake; static and kinematic colliders sleep, so the
    // simulation leaves their boxes alone (the world refreshes them when the scene moves them).
    b.Object->setActivationState(b.Dynamic() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    if (b.IsBody) {
        auto* rigid = static_cast<btRigidBody*>(b.Object.get());
        w.World.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        if (!body->UseGravity()) {
            rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            rigid->setGravity(btVector3(0, 0, 0));
        }
        if (!body->IsKinematic()) {
            rigid->setLinearVelocity(ToBt(body->_velocity));
            rigid->setAngularVelocity(ToBt(body->_angularVelocity));
        }
    } else {
        w.World.addCollisionObject(b.Object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    collider.SetBackend(backend.release());
    b.Index = w.Colliders.size();
    w.Colliders.push_back(&b);
    collider.GetTransform().AddPhysicsUser();
}

namespace {

void SendTrigger(void (Component::*callback)(Collider&), Collider& self, Collider& other)
{
    GameObject& object = self.GetGameObject();
    Rigidbody* body = self.AttachedRigidbody();
    const auto deliver = [&](GameObject& target) {
        if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
        const auto& components = target.Components();
        for (size_t i = 0; i < components.size(); ++i) (components[i].get()->*callback)(other);
    };
    deliver(object);
    if (body && &body->GetGameObject() != &object) deliver(body->GetGameObject());
}

} // namespace

void PhysicsWorld::Remove(Collider& collider)
{
    ColliderBackend* b = collider.Backend();
    if (!b) return;
    Impl& w = *_impl;
    // Its overlaps end now; both sides still exist at this moment, so both hear of it.
    std::vector<Pair> ended;
    for (size_t i = 0; i < w.Triggers.size();) {
        if (w.Triggers[i].A == &collider || w.Triggers[i].B == &collider) {
            ended.push_back(std::move(w.Triggers[i]));
            w.Triggers.erase(w.Triggers.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    w.Collisions.erase(std::remove_if(w.Collisions.begin(), w.Collisions.end(),
                                      [&](const Pair& p) { return p.A == &collider || p.B == &collider; }),
                       w.Collisions.end());
    if (b->IsBody) w.World.removeRigidBody(static_cast<btRigidBody*>(b->Object.get()));
    else w.World.removeCollisionObject(b->Object.get());
    // The last collider takes its place, so taking a large world apart stays linear.
    w.Colliders[b->Index] = w.Colliders.back();
    w.Colliders[b->Index]->Index = b->Index;
    w.Colliders.pop_back();
    Rigidbody* body = b->IsBody ? b->Body : nullptr;
    collider.SetBackend(nullptr);
    collider.GetTransform().RemovePhysicsUser();
    delete b;
    if (body && body->BodyCollider() == &collider) {
        body->SetBodyCollider(nullptr);
        // Another collider of the object may become the body.
        std::vector<Collider*> others;
        body->GetGameObject().GetComponents<Collider>(others);
        for (Collider* other : others) {
            if (other != &collider && other->Backend()) Refresh(*other);
        }
    }
    for (Pair& p : ended) {
        Collider* a = p.A.Get();
        Collider* c = p.B.Get();
        if (!a || !c) continue;
        SendTrigger(&Component::OnTriggerExit, *a, *c);
        SendTrigger(&Component::OnTriggerExit, *c, *a);
    }
}

void PhysicsWorld::Refresh(Collider& collider)
{
    if (!collider.Backend()) return;
    Remove(collider);
    if (collider.IsActiveAndEnabled()) Add(collider);
}

void PhysicsWorld::RigidbodyChanged(Rigidbody& body)
{
    std::vector<Collider*> colliders;
    body.GetGameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
        if (c->Backend()) Refresh(*c);
    }
}

void PhysicsWorld::ObjectLayerChanged(Transform& transform)
{
    std::vector<Collider*> colliders;
    transform.GetGameObject().GetComponents<Collider>(colliders);
    for (Collider* c : colliders) Refresh(*c);
}

// ---- Stepping ------------------------------------------------------------------------------

void PhysicsWorld::SyncTransforms()
{
    Impl& w = *_impl;
    // Entries may be added while syncing (a rebuilt body marks nothing, but be safe).
    for (size_t i = 0; i < w.Dirty.size(); ++i) {
        Transform* t = w.Dirty[i].Get();
        if (!t || !t->TakePhysicsDirty()) continue;
        for (const auto& component : t->GetGameObject().Components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            if (!c || !c->Backend()) continue;
            ColliderBackend& b = *c->Backend();
            const Vec3 scale = t->LossyScale();
            b.Cached = c->GetWorldShape();
            if (scale != b.ShapeScale) RebuildShape(b);
            b.Object->setWorldTransform(PlacementOf(b));
            if (b.IsBody) static_cast<btRigidBody*>(b.Object.get())->setInterpolationWorldTransform(PlacementOf(b));
            w.World.updateSingleAabb(b.Object.get());
        }
    }
    w.Dirty.clear();
}

void PhysicsWorld::Step(float dt)
{
    Impl& w = *_impl;
    SyncTransforms();
    w.World.stepSimulation(dt, 0, dt);

    // Moving bodies write their new placement back into the scene.
    for (ColliderBackend* b : w.Colliders) {
        if (!b->Dynamic()) continue;
        const btTransform& placed = b->Object->getWorldTransform();
        Transform& t = b->Owner->GetTransform();
        const Quat rotation = FromBt(placed.getRotation()).Normalized();
        const Vec3 offset = rotation * Vec3::Scale(b->Owner->Center(), t.LossyScale());
        t.SetPositionAndRotation(FromBt(placed.getOrigin()) - offset, rotation);
        t.TakePhysicsDirty();
        b->Cached = b->Owner->GetWorldShape();
        w.World.updateSingleAabb(b->Object.get());
    }
    SyncTransforms();
    w.Broadphase.calculateOverlappingPairs(&w.Dispatch);

    // Trigger overlaps, tested exactly on the pairs the broadphase found.
    w.NextTriggers.clear();
    btBroadphasePairArray& pairs = w.World.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const auto* b = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (!a->Trigger() && !b->Trigger()) continue;
        if (!WorldShape::Overlap(a->Cached, b->Cached)) continue;
        if (a->Serial > b->Serial) std::swap(a, b);
        w.NextTriggers.push_back({PairKey(a->Serial, b->Serial), a->Handle, b->Handle});
    }
    std::sort(w.NextTriggers.begin(), w.NextTriggers.end(), PairLess);

    // Solid contacts that Bullet found this step.
    w.NextCollisions.clear();
    for (int i = 0; i < w.Dispatch.getNumManifolds(); ++i) {
        const btPersistentManifold* m = w.Dispatch.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < m->getNumContacts(); ++k) touching = touching || m->getContactPoint(k).getDistance() <= 0.01f;
        if (!touching) continue;
        const auto* a = BackendOf(m->getBody0());
        const auto* b = BackendOf(m->getBody1());
        if (a->Serial > b->Serial) std::swap(a, b);
        w.NextCollisions.push_back({PairKey(a->Serial, b->Serial), a->Handle, b->Handle});
    }
    std::sort(w.NextCollisions.begin(), w.NextCollisions.end(), PairLess);

    // Trigger callbacks: one pass over both sorted lists gives enter, stay and exit in a
    // fixed order. The lists are swapped first, so callbacks that remove colliders edit the
    // fresh list.
    std::vector<Pair> previous;
    previous.swap(w.Triggers);
    w.Triggers = w.NextTriggers;
    size_t p = 0, n = 0;
    while (p < previous.size() || n < w.NextTriggers.size()) {
        const bool takeOld = n >= w.NextTriggers.size() ||
                             (p < previous.size() && previous[p].Key < w.NextTriggers[n].Key);
        const bool both = !takeOld && p < previous.size() && previous[p].Key == w.NextTriggers[n].Key;
        const Pair& pair = takeOld ? previous[p] : w.NextTriggers[n];
        void (Component::*callback)(Collider&) =
            takeOld ? &Component::OnTriggerExit : (both ? &Component::OnTriggerStay : &Component::OnTriggerEnter);
        Collider* a = pair.A.Get();
        Collider* b = pair.B.Get();
        if (a && b && a->Backend() && b->Backend()) {
            SendTrigger(callback, *a, *b);
            if ((a = pair.A.Get()) && (b = pair.B.Get())) SendTrigger(callback, *b, *a);
        }
        if (takeOld) ++p;
        else {
            ++n;
            if (both) ++p;
        }
    }

    // Collision enter for pairs that started touching this step.
    std::vector<Pair> previousCollisions;
    previousCollisions.swap(w.Collisions);
    w.Collisions = w.NextCollisions;
    for (const Pair& pair : w.NextCollisions) {
        if (std::binary_search(previousCollisions.begin(), previousCollisions.end(), pair, PairLess)) continue;
        Collider* a = pair.A.Get();
        Collider* b = pair.B.Get();
        if (!a || !b || !a->Backend() || !b->Backend()) continue;
        const btCollisionObject* oa = a->Backend()->Object.get();
        const btCollisionObject* ob = b->Backend()->Object.get();
        const btPersistentManifold* manifold = nullptr;
        for (int i = 0; i < w.Dispatch.getNumManifolds() && !manifold; ++i) {
            const btPersistentManifold* m = w.Dispatch.getManifoldByIndexInternal(i);
            if ((m->getBody0() == oa && m->getBody1() == ob) || (m->getBody0() == ob && m->getBody1() == oa)) manifold = m;
        }
        if (!manifold) continue;
        const auto send = [&](Collider& self, Collider& other) {
            Collision collision;
            collision.OtherCollider = &other;
            collision.OtherRigidbody = other.AttachedRigidbody();
            const Vec3 va = self.AttachedRigidbody() ? self.AttachedRigidbody()->Velocity() : Vec3::Zero();
            const Vec3 vb = collision.OtherRigidbody ? collision.OtherRigidbody->Velocity() : Vec3::Zero();
            collision.RelativeVelocity = vb - va;
            const bool selfIsZero = manifold->getBody0() == self.Backend()->Object.get();
            for (int k = 0; k < manifold->getNumContacts(); ++k) {
                const btManifoldPoint& point = manifold->getContactPoint(k);
                // Bullet's normal points from body 1 toward body 0.
                const Vec3 normal = FromBt(point.m_normalWorldOnB) * (selfIsZero ? 1.0f : -1.0f);
                const Vec3 at = FromBt(selfIsZero ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
                collision.Contacts.push_back({at, normal, point.getDistance(), &self, &other});
            }
            GameObject& object = self.GetGameObject();
            const auto deliver = [&](GameObject& target) {
                if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
                const auto& components = target.Components();
                for (size_t i = 0; i < components.size(); ++i) components[i]->OnCollisionEnter(collision);
            };
            deliver(object);
            Rigidbody* body = self.AttachedRigidbody();
            if (body && &body->GetGameObject() != &object) deliver(body->GetGameObject());
        };
        send(*a, *b);
        if ((a = pair.A.Get()) && (b = pair.B.Get()) && a->Backend() && b->Backend()) send(*b, *a);
    }
}

// ---- Queries ---------------------------------------------------------------------------------

namespace {

struct CollectCallback : btBroadphaseAabbCallback {
    std::vector<ColliderBackend*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override
    {
        Out->push_back(BackendOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }
};

} // namespace

static int RunQuery(PhysicsWorld::Impl& w, const WorldShape& query, Collider** results, int capacity, LayerMask mask)
{
    const Bounds bounds = query.GetBounds();
    w.QueryHits.clear();
    CollectCallback collect;
    collect.Out = &w.QueryHits;
    w.Broadphase.AabbTest(ToBt(bounds.Min()), ToBt(bounds.Max()), mask, collect);
    w.Scratch.clear();
    const bool triggers = Layers::QueriesHitTriggers();
    for (ColliderBackend* b : w.QueryHits) {
        if (!mask.Contains(b->Owner->GetGameObject().Layer())) continue;
        if (!triggers && b->Trigger()) continue;
        if (!WorldShape::Overlap(query, b->Cached)) continue;
        w.Scratch.push_back(b->Owner);
    }
    std::sort(w.Scratch.begin(), w.Scratch.end(),
              [](const Collider* x, const Collider* y) { return x->InstanceId() < y->InstanceId(); });
    const int count = std::min(static_cast<int>(w.Scratch.size()), capacity);
    for (int i = 0; i < count; ++i) results[i] = w.Scratch[static_cast<size_t>(i)];
    return count;
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, Collider** results, int capacity, LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Sphere(center, radius), results, capacity, mask);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, Collider** results,
                             int capacity, LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Box(center, halfExtents, rotation), results, capacity, mask);
}

int PhysicsWorld::OverlapCapsule(const Vec3& a, const Vec3& b, float radius, Collider** results, int capacity,
                                 LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Capsule(a, b, radius), results, capacity, mask);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask)
{
    Collider* one = nullptr;
    return OverlapSphere(center, radius, &one, 1, mask) > 0;
}

namespace {

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    LayerMask Mask;
    bool Triggers = true;
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override
    {
        const auto* b = BackendOf(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!Mask.Contains(b->Owner->GetGameObject().Layer())) return false;
        return Triggers || !b->Trigger();
    }
};

} // namespace

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask)
{
    SyncTransforms();
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero()) return false;
    // An unbounded ray is cast far beyond any level.
    const float length = std::isfinite(maxDistance) ? maxDistance : 100000.0f;
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay ray(from, to);
    ray.Mask = mask;
    ray.Triggers = Layers::QueriesHitTriggers();
    _impl->World.rayTest(from, to, ray);
    if (!ray.hasHit()) return false;
    hit.Point = FromBt(ray.m_hitPointWorld);
    hit.Normal = FromBt(ray.m_hitNormalWorld).Normalized();
    hit.Distance = ray.m_closestHitFraction * length;
    hit.HitCollider = BackendOf(ray.m_collisionObject)->Owner;
    return true;
}

// ---- Bodies ----------------------------------------------------------------------------------

namespace {
btRigidBody* RigidOf(const Rigidbody& body)
{
    Collider* c = body.BodyCollider();
    if (!c || !c->Backend() || !c->Backend()->IsBody) return nullptr;
    return static_cast<btRigidBody*>(c->Backend()->Object.get());
}
} // namespace

Vec3 PhysicsWorld::Velocity(const Rigidbody& body) const
{
    const btRigidBody* rigid = RigidOf(body);
    return rigid ? FromBt(rigid->getLinearVelocity()) : body._velocity;
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vec3& velocity)
{
    body._velocity = velocity;
    if (btRigidBody* rigid = RigidOf(body); rigid && !body.IsKinematic()) {
        rigid->setLinearVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& body) const
{
    const btRigidBody* rigid = RigidOf(body);
    return rigid ? FromBt(rigid->getAngularVelocity()) : body._angularVelocity;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, const Vec3& velocity)
{
    body._angularVelocity = velocity;
    if (btRigidBody* rigid = RigidOf(body); rigid && !body.IsKinematic()) {
        rigid->setAngularVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

void PhysicsWorld::SetGravity(const Vec3& gravity) { _impl->World.setGravity(ToBt(gravity)); }

size_t PhysicsWorld::ColliderCount() const { return _impl->Colliders.size(); }

size_t PhysicsWorld::TriggerPairCount() const { return _impl->Triggers.size(); }

} // namespace engine
