#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/LayeredBroadphase.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

// What the world keeps for one collider while it is in the world. Made again (Attach after
// Detach) when the collider's shape, layer, trigger flag, material or body changes; the
// world's record of its overlaps is kept apart, so such a change ends none of them.
struct ColliderBackend {
    Collider* Owner = nullptr; // the collider it belongs to, which deletes it before it goes
    Ref<Collider> Handle;
    uint64_t Serial = 0;
    size_t Index = 0; // in Impl::Colliders
    std::unique_ptr<btCollisionShape> Shape;
    std::unique_ptr<btCollisionObject> Object;
    Ref<Rigidbody> Body;     // the rigid body it moves with, if any
    Ref<Rigidbody> Attached; // its AttachedRigidbody(), switched on or not: who hears its contacts
    bool HasBody = false;
    bool IsBody = false;    // Object is that body's btRigidBody
    bool Kinematic = false; // of the body, when IsBody
    bool Trigger = false;
    WorldShape Cached; // the shape where it is now
    Vec3 ShapeScale;   // lossy scale the Bullet shape was built for
    bool Dynamic() const { return IsBody && !Kinematic; }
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
        if (!a->HasBody && !b->HasBody) return false;
        if (a->HasBody && a->Body == b->Body) return false;
        if (!Layers::Collide(a->Owner->GetGameObject().Layer(), b->Owner->GetGameObject().Layer())) return false;
        if (!a->Trigger && !b->Trigger && !a->Dynamic() && !b->Dynamic()) return false;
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
        return !a->Trigger && !b->Trigger && (a->Dynamic() || b->Dynamic());
    }
};

btScalar CombineFriction(const btCollisionObject* o0, const btCollisionObject* o1)
{
    return PhysicsMaterial::Combine(BackendOf(o0)->Owner->Material().get(), BackendOf(o1)->Owner->Material().get());
}

// Two colliders that overlap (trigger pairs) or touch (solid pairs); A has the lower serial.
struct Pair {
    uint64_t Key;
    Ref<Collider> A;
    Ref<Collider> B;
};

bool PairLess(const Pair& x, const Pair& y) { return x.Key < y.Key; }

// A solid pair touching in this step, with Bullet's contact data, read before any callback.
struct Touch {
    uint64_t Key;
    const ColliderBackend* A;
    const ColliderBackend* B;
    const btPersistentManifold* Manifold;
};

// One event of a pair, for both sides: A hears it about B, then B about A. A collision
// carries the contacts as each side sees them, copied when the step found them.
struct PairEvent {
    enum class Kind : uint8_t { Enter, Stay, Exit, Collide };
    Kind Type;
    Ref<Collider> A;
    Ref<Collider> B;
    int32_t Contacts = -1; // Impl::Contacts[Contacts] is A's, [Contacts + 1] B's
};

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
                                     return b && !b->HasBody;
                                 }};
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatch, &Broadphase, &Solver, &Config};
    PairFilter Filter;
    std::vector<ColliderBackend*> Colliders;
    std::vector<Ref<Transform>> Dirty;
    // Overlapping trigger pairs and touching solid pairs as of the last step, sorted by key;
    // a collider that leaves the world leaves them at once.
    std::vector<Pair> Triggers;
    std::vector<Pair> Collisions;
    // Scratch of one step, kept for its storage.
    std::vector<Pair> NextTriggers;
    std::vector<Pair> PreviousTriggers;
    std::vector<Touch> Touches;
    std::vector<Pair> NextCollisions;
    std::vector<PairEvent> Events;
    std::vector<Collision> Contacts;
    bool Delivering = false;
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
    Transform::PhysicsParentChanged = [](Transform& t) {
        if (g_world) g_world->ParentChanged(t);
    };
    GameObject::LayerChanged = [](GameObject& o) {
        if (g_world) g_world->ObjectLayerChanged(o.GetTransform());
    };
}

PhysicsWorld::~PhysicsWorld()
{
    // Scenes leave before the world goes; whatever is left goes without callbacks.
    _impl->Triggers.clear();
    _impl->Collisions.clear();
    while (!_impl->Colliders.empty()) Detach(*_impl->Colliders.back()->Owner);
    if (g_world == this) {
        g_world = nullptr;
        Transform::PhysicsChanged = nullptr;
        Transform::PhysicsParentChanged = nullptr;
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
    if (!collider.Backend()) Attach(collider);
}

void PhysicsWorld::Attach(Collider& collider)
{
    Impl& w = *_impl;
    auto backend = std::make_unique<ColliderBackend>();
    ColliderBackend& b = *backend;
    b.Owner = &collider;
    b.Handle = &collider;
    b.Serial = collider.InstanceId();
    b.Trigger = collider.IsTrigger();
    b.Attached = collider.AttachedRigidbody();
    Rigidbody* body = b.Attached && b.Attached->IsActiveAndEnabled() ? b.Attached.Get() : nullptr;
    b.Body = body;
    b.HasBody = body != nullptr;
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
    b.Kinematic = b.IsBody && body->IsKinematic();
    b.Cached = collider.GetWorldShape();
    b.ShapeScale = collider.GetTransform().LossyScale();
    b.Shape = MakeShape(collider, b.Cached);

    const btTransform placement = PlacementOf(b);
    int flags = 0;
    if (b.IsBody) {
        const float mass = b.Kinematic ? 0.0f : std::max(body->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.Kinematic) b.Shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.Shape.get(), inertia);
        info.m_startWorldTransform = placement;
        info.m_linearDamping = body->Drag();
        info.m_angularDamping = body->AngularDrag();
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setAngularFactor(btVector3(body->FreezeRotationX() ? 0.0f : 1.0f, body->FreezeRotationY() ? 0.0f : 1.0f,
                                          body->FreezeRotationZ() ? 0.0f : 1.0f));
        rigid->setLinearFactor(btVector3(body->_freezePositionX ? 0.0f : 1.0f, body->_freezePositionY ? 0.0f : 1.0f,
                                         body->_freezePositionZ ? 0.0f : 1.0f));
        if (b.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.Object = std::move(rigid);
    } else {
        b.Object = std::make_unique<btCollisionObject>();
        b.Object->setWorldTransform(placement);
        flags |= b.HasBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    if (b.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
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
        if (!b.Kinematic) {
            rigid->setLinearVelocity(ToBt(body->_velocity));
            rigid->setAngularVelocity(ToBt(body->_angularVelocity));
        }
    } else {
        w.World.addCollisionObject(b.Object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    }
    b.Index = w.Colliders.size();
    collider.SetBackend(backend.release());
    b.Index = w.Colliders.size();
    w.Colliders.push_back(&b);
    collider.GetTransform().AddPhysicsUser();
}

void PhysicsWorld::Detach(Collider& collider)
{
    ColliderBackend* b = collider.Backend();
    Impl& w = *_impl;
    if (b->Dynamic()) {
        // The body's motion outlives the Bullet object, for the one made in its place.
        auto* rigid = static_cast<btRigidBody*>(b->Object.get());
        if (Rigidbody* body = b->Body.Get()) {
            body->_velocity = FromBt(rigid->getLinearVelocity());
            body->_angularVelocity = FromBt(rigid->getAngularVelocity());
        }
    }
    if (b->IsBody) w.World.removeRigidBody(static_cast<btRigidBody*>(b->Object.get()));
    else w.World.removeCollisionObject(b->Object.get());
    ColliderBackend* last = w.Colliders.back();
    w.Colliders[b->Index] = last;
    last->Index = b->Index;
    w.Colliders.pop_back();
    collider.SetBackend(nullptr);
    collider.GetTransform().RemovePhysicsUser();
    delete b;
}

namespace {

// Calls `tell` with every component that hears of `self`'s contacts: those of its object
// and of its body's object, while active and not being destroyed, whose class overrides a
// contact callback (a subclass that did not register its own type may, so it is told).
template <class Tell>
void TellListeners(Collider& self, const Tell& tell)
{
    GameObject& object = self.GetGameObject();
    // The world knows the body while the collider is in it; one that left has to look.
    Rigidbody* body = self.Backend() ? self.Backend()->Attached.Get() : self.AttachedRigidbody();
    const auto deliver = [&](GameObject& target) {
        if (!target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
        // Components a handler adds now hear from the next event on.
        const auto& components = target.Components();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            const TypeInfo& type = c.ComponentType();
            if (type.HearsContacts || type.Class != &typeid(c)) tell(c);
        }
    };
    deliver(object);
    if (body && &body->GetGameObject() != &object) deliver(body->GetGameObject());
}

void SendTrigger(void (Component::*callback)(Collider&), Collider& self, Collider& other)
{
    TellListeners(self, [&](Component& c) { (c.*callback)(other); });
}

void SendCollision(Collider& self, const Collision& collision)
{
    TellListeners(self, [&](Component& c) { c.OnCollisionEnter(collision); });
}

} // namespace

void PhysicsWorld::Remove(Collider& collider)
{
    if (!collider.Backend()) return;
    Impl& w = *_impl;
    const size_t firstEnded = w.Events.size();
    EndOverlaps(collider, true);
    Unlink(collider);
    // Both sides still exist at this moment, so both hear of it; inside a step's callbacks
    // after the events that step found.
    if (!w.Delivering) DeliverEvents(firstEnded);
}

void PhysicsWorld::Unlink(Collider& collider)
{
    const ColliderBackend* b = collider.Backend();
    Rigidbody* body = b->IsBody ? b->Body.Get() : nullptr;
    Detach(collider);
    if (body && body->BodyCollider() == &collider) {
        body->SetBodyCollider(nullptr);
        // Another collider of the object may become the body.
        std::vector<Collider*> others;
        body->GetGameObject().GetComponents<Collider>(others);
        for (Collider* other : others) {
            if (other != &collider && other->Backend()) Refresh(*other);
        }
    }
}

void PhysicsWorld::Forget(Collider& collider)
{
    if (!collider.Backend()) return;
    EndOverlaps(collider, false);
    Detach(collider);
}

void PhysicsWorld::EndOverlaps(const Collider& collider, bool tell)
{
    Impl& w = *_impl;
    const auto involves = [&collider](const Pair& p) { return p.A == &collider || p.B == &collider; };
    for (const Pair& p : w.Triggers) {
        if (tell && involves(p)) w.Events.push_back({PairEvent::Kind::Exit, p.A, p.B});
    }
    std::erase_if(w.Triggers, involves);
    std::erase_if(w.Collisions, involves);
}

void PhysicsWorld::Refresh(Collider& collider)
{
    if (!collider.Backend()) return;
    if (!collider.IsActiveAndEnabled()) {
        Remove(collider);
        return;
    }
    // Made again in place: the overlaps it is part of go on, and the next step tells which
    // of them still hold.
    Unlink(collider);
    Attach(collider);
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

void PhysicsWorld::ParentChanged(Transform& transform)
{
    // The colliders of the moved tree may now move with another body, or with none.
    std::vector<Collider*> colliders;
    transform.GetGameObject().GetComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
        const ColliderBackend* b = c->Backend();
        if (b && b->Attached.Get() != c->AttachedRigidbody()) Refresh(*c);
    }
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
            auto* c = ComponentCast<Collider>(component.get());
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
    SyncTransforms();
    _impl->World.stepSimulation(dt, 0, dt);
    WriteBackBodies();
    SyncTransforms();
    _impl->Broadphase.calculateOverlappingPairs(&_impl->Dispatch);
    FindTriggerOverlaps();
    FindTouches();
    CollectTriggerEvents();
    CollectCollisionEvents();
    DeliverEvents(0);
}

void PhysicsWorld::WriteBackBodies()
{
    Impl& w = *_impl;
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
}

void PhysicsWorld::FindTriggerOverlaps()
{
    Impl& w = *_impl;
    // Tested exactly on the pairs the broadphase found.
    w.NextTriggers.clear();
    btBroadphasePairArray& pairs = w.World.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
        const auto* a = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject));
        const auto* b = BackendOf(static_cast<btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject));
        if (!a->Trigger && !b->Trigger) continue;
        if (!WorldShape::Overlap(a->Cached, b->Cached)) continue;
        if (a->Serial > b->Serial) std::swap(a, b);
        w.NextTriggers.push_back({PairKey(a->Serial, b->Serial), a->Handle, b->Handle});
    }
    std::sort(w.NextTriggers.begin(), w.NextTriggers.end(), PairLess);
}

void PhysicsWorld::FindTouches()
{
    Impl& w = *_impl;
    // Solid contacts that Bullet found this step.
    w.Touches.clear();
    for (int i = 0; i < w.Dispatch.getNumManifolds(); ++i) {
        const btPersistentManifold* m = w.Dispatch.getManifoldByIndexInternal(i);
        bool touching = false;
        for (int k = 0; k < m->getNumContacts(); ++k) touching = touching || m->getContactPoint(k).getDistance() <= 0.01f;
        if (!touching) continue;
        const auto* a = BackendOf(m->getBody0());
        const auto* b = BackendOf(m->getBody1());
        if (a->Serial > b->Serial) std::swap(a, b);
        w.Touches.push_back({PairKey(a->Serial, b->Serial), a, b, m});
    }
    std::sort(w.Touches.begin(), w.Touches.end(), [](const Touch& x, const Touch& y) { return x.Key < y.Key; });
}

void PhysicsWorld::CollectTriggerEvents()
{
    Impl& w = *_impl;
    // One pass over both sorted lists gives enter, stay and exit in a fixed order.
    std::swap(w.PreviousTriggers, w.Triggers);
    std::swap(w.Triggers, w.NextTriggers);
    const std::vector<Pair>& previous = w.PreviousTriggers;
    const std::vector<Pair>& next = w.Triggers;
    size_t p = 0, n = 0;
    while (p < previous.size() || n < next.size()) {
        const bool takeOld = n >= next.size() || (p < previous.size() && previous[p].Key < next[n].Key);
        const bool both = !takeOld && p < previous.size() && previous[p].Key == next[n].Key;
        const Pair& pair = takeOld ? previous[p] : next[n];
        const PairEvent::Kind kind = takeOld ? PairEvent::Kind::Exit : (both ? PairEvent::Kind::Stay : PairEvent::Kind::Enter);
        if (pair.A && pair.B) w.Events.push_back({kind, pair.A, pair.B});
        if (takeOld) ++p;
        else {
            ++n;
            if (both) ++p;
        }
    }
}

namespace {

// The contacts of a manifold as `self` sees them, with the other side's details.
void CopyContacts(const btPersistentManifold& manifold, Collider& self, Collider& other, Collision& out)
{
    out.OtherCollider = &other;
    out.OtherRigidbody = other.AttachedRigidbody();
    const Rigidbody* own = self.AttachedRigidbody();
    const Vec3 va = own ? own->Velocity() : Vec3::Zero();
    const Vec3 vb = out.OtherRigidbody ? out.OtherRigidbody->Velocity() : Vec3::Zero();
    out.RelativeVelocity = vb - va;
    out.Contacts.clear();
    const bool selfIsZero = manifold.getBody0() == self.Backend()->Object.get();
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& point = manifold.getContactPoint(k);
        // Bullet's normal points from body 1 toward body 0.
        const Vec3 normal = FromBt(point.m_normalWorldOnB) * (selfIsZero ? 1.0f : -1.0f);
        const Vec3 at = FromBt(selfIsZero ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        out.Contacts.push_back({at, normal, point.getDistance(), &self, &other});
    }
}

} // namespace

void PhysicsWorld::CollectCollisionEvents()
{
    Impl& w = *_impl;
    // Enter for pairs that started touching this step; the contacts are copied now, so a
    // handler that changes either body cannot pull them from under the other side.
    w.NextCollisions.clear();
    size_t used = 0;
    for (const Touch& touch : w.Touches) {
        w.NextCollisions.push_back({touch.Key, touch.A->Handle, touch.B->Handle});
        const Pair& pair = w.NextCollisions.back();
        if (std::binary_search(w.Collisions.begin(), w.Collisions.end(), pair, PairLess)) continue;
        if (w.Contacts.size() < used + 2) w.Contacts.resize(used + 2);
        CopyContacts(*touch.Manifold, *touch.A->Owner, *touch.B->Owner, w.Contacts[used]);
        CopyContacts(*touch.Manifold, *touch.B->Owner, *touch.A->Owner, w.Contacts[used + 1]);
        w.Events.push_back({PairEvent::Kind::Collide, pair.A, pair.B, static_cast<int32_t>(used)});
        used += 2;
    }
    std::swap(w.Collisions, w.NextCollisions);
}

void PhysicsWorld::DeliverEvents(size_t first)
{
    Impl& w = *_impl;
    // Handlers may change any collider; one that leaves the world adds its exits at the end.
    const bool nested = w.Delivering;
    w.Delivering = true;
    struct Done {
        Impl& World;
        bool Nested;
        size_t First;
        ~Done()
        {
            World.Delivering = Nested;
            World.Events.resize(First);
        }
    } done{w, nested, first};
    // By index: the list grows (and may move) while an event is delivered.
    for (size_t i = first; i < w.Events.size(); ++i) {
        const PairEvent::Kind kind = w.Events[i].Type;
        const int32_t contacts = w.Events[i].Contacts;
        for (int side = 0; side < 2; ++side) {
            Collider* a = w.Events[i].A.Get();
            Collider* b = w.Events[i].B.Get();
            if (!a || !b) break;
            Collider& self = side == 0 ? *a : *b;
            Collider& other = side == 0 ? *b : *a;
            switch (kind) {
            case PairEvent::Kind::Enter: SendTrigger(&Component::OnTriggerEnter, self, other); break;
            case PairEvent::Kind::Stay: SendTrigger(&Component::OnTriggerStay, self, other); break;
            case PairEvent::Kind::Exit: SendTrigger(&Component::OnTriggerExit, self, other); break;
            case PairEvent::Kind::Collide: SendCollision(self, w.Contacts[static_cast<size_t>(contacts + side)]); break;
            }
        }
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
        if (!triggers && b->Trigger) continue;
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
        return Triggers || !b->Trigger;
    }
};

// A box is met exactly, and several times faster than by Bullet's iterative cast of a point at
// a convex shape, by clipping the ray to the box's slabs in the box's own frame. False when the
// ray misses, or starts inside the box (left to Bullet, which has its own answer for that).
bool RayBox(const btBoxShape& box, const btTransform& world, const btVector3& from, const btVector3& to,
            btScalar& fraction, btVector3& normal)
{
    const btTransform toLocal = world.inverse();
    const btVector3 a = toLocal(from), d = toLocal(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        // The ray enters through the face it moves toward the box from.
        btScalar near = (-half[i] - a[i]) / d[i], far = (half[i] - a[i]) / d[i];
        btScalar face = -1;
        if (near > far) {
            std::swap(near, far);
            face = 1;
        }
        if (near > enter) {
            enter = near;
            axis = i;
            side = face;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = world.getBasis() * local;
    return true;
}

// The broadphase's leaves in the ray's layers, each met by the narrow test of its shape.
struct RayPass final : btBroadphaseRayCallback {
    ClosestRay& Ray;
    btTransform From, To;

    RayPass(ClosestRay& ray, const btVector3& from, const btVector3& to) : Ray(ray)
    {
        From.setIdentity();
        From.setOrigin(from);
        To.setIdentity();
        To.setOrigin(to);
        // What the tree walk needs, set as Bullet's own world ray test sets it.
        const btVector3 dir = (to - from).normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0 ? 1u : 0u;
        }
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        if (Ray.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Ray.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction = 1;
            btVector3 normal;
            if (RayBox(*static_cast<const btBoxShape*>(shape), object->getWorldTransform(), From.getOrigin(),
                       To.getOrigin(), fraction, normal)) {
                if (fraction < Ray.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult result(object, nullptr, normal, fraction);
                    Ray.addSingleResult(result, true);
                }
                return true;
            }
        }
        btCollisionWorld::rayTestSingle(From, To, object, shape, object->getWorldTransform(), Ray);
        return true;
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
    // Only the trees of the mask's layers are walked.
    RayPass pass(ray, from, to);
    _impl->Broadphase.RayTest(from, to, mask, pass);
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
