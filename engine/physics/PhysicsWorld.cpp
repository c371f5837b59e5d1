#include "engine/physics/PhysicsWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/bullet/BulletWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

uint64_t PairKey(uint64_t a, uint64_t b) { return a < b ? (a << 32) ^ b : (b << 32) ^ a; }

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
    BulletWorld Bullet;
    std::vector<std::unique_ptr<ColliderBackend>> Colliders; // Collider::Backend() points at its own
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
};

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}

void PhysicsWorld::TransformMoved(Transform& transform) { _impl->Dirty.emplace_back(&transform); }

void PhysicsWorld::LayerChanged(GameObject& object) { ObjectLayerChanged(object.GetTransform()); }

PhysicsWorld::~PhysicsWorld()
{
    // Scenes leave before the world goes; whatever is left goes without callbacks.
    _impl->Triggers.clear();
    _impl->Collisions.clear();
    while (!_impl->Colliders.empty()) Detach(*_impl->Colliders.back()->Owner);
}

// ---- Joining and leaving ---------------------------------------------------------------

void PhysicsWorld::Add(Collider& collider)
{
    if (!collider.Backend()) Attach(collider);
}

// What the collider is now: its trigger flag, the body it moves with and whether it is that
// body's own Bullet body. A solid collider takes a body over from a trigger, which is made
// again (Refresh) as a plain collider moving with it.
std::unique_ptr<ColliderBackend> PhysicsWorld::ReadCollider(Collider& collider)
{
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
            b.IsBody = true;
            body->SetBodyCollider(&collider);
            Refresh(*current);
        }
        if (b.IsBody) body->SetBodyCollider(&collider);
    }
    b.Kinematic = b.IsBody && body->IsKinematic();
    b.Cached = collider.GetWorldShape();
    b.ShapeScale = collider.GetTransform().LossyScale();
    return backend;
}

void PhysicsWorld::Attach(Collider& collider)
{
    Impl& w = *_impl;
    std::unique_ptr<ColliderBackend> backend = ReadCollider(collider);
    BulletWorld::MakeObject(*backend);
    w.Bullet.Add(*backend);
    backend->Index = w.Colliders.size();
    collider.SetBackend(backend.get());
    w.Colliders.push_back(std::move(backend));
    collider.GetTransform().AddPhysicsUser();
}

void PhysicsWorld::Detach(Collider& collider)
{
    ColliderBackend* b = collider.Backend();
    Impl& w = *_impl;
    w.Bullet.Remove(*b);
    // The last one takes its place; it is deleted when this call ends.
    const size_t index = b->Index;
    const std::unique_ptr<ColliderBackend> owned = std::move(w.Colliders[index]);
    if (index + 1 < w.Colliders.size()) {
        w.Colliders[index] = std::move(w.Colliders.back());
        w.Colliders[index]->Index = index;
    }
    w.Colliders.pop_back();
    collider.SetBackend(nullptr);
    collider.GetTransform().RemovePhysicsUser();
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
        if (!target.HearsContacts() || !target.ActiveInHierarchy() || target.IsDestroyRequested()) return;
        // Components a handler adds now hear from the next event on.
        const auto& components = target.Components();
        const size_t count = components.size();
        for (size_t i = 0; i < count; ++i) {
            Component& c = *components[i];
            if (GameObject::HearsContacts(c)) tell(c);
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
            b.Cached = c->GetWorldShape();
            w.Bullet.Place(b);
        }
    }
    w.Dirty.clear();
}

void PhysicsWorld::Step(float dt)
{
    SyncTransforms();
    _impl->Bullet.Simulate(dt);
    WriteBackBodies();
    SyncTransforms();
    _impl->Bullet.FindPairs();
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
    for (const auto& b : w.Colliders) {
        if (!b->Dynamic()) continue;
        Transform& t = b->Owner->GetTransform();
        const Quat rotation = BulletWorld::Rotation(*b).Normalized();
        const Vec3 offset = rotation * Vec3::Scale(b->Owner->Center(), t.LossyScale());
        t.SetPositionAndRotation(BulletWorld::Origin(*b) - offset, rotation);
        t.TakePhysicsDirty();
        b->Cached = b->Owner->GetWorldShape();
        w.Bullet.RefreshBox(*b);
    }
}

void PhysicsWorld::FindTriggerOverlaps()
{
    Impl& w = *_impl;
    // Tested exactly on the pairs the broadphase found.
    w.NextTriggers.clear();
    w.Bullet.ForEachPair([&w](const ColliderBackend* a, const ColliderBackend* b) {
        if (!a->Trigger && !b->Trigger) return;
        if (!WorldShape::Overlap(a->Cached, b->Cached)) return;
        if (a->Serial > b->Serial) std::swap(a, b);
        w.NextTriggers.push_back({PairKey(a->Serial, b->Serial), a->Handle, b->Handle});
    });
    std::sort(w.NextTriggers.begin(), w.NextTriggers.end(), PairLess);
}

void PhysicsWorld::FindTouches()
{
    Impl& w = *_impl;
    // Solid contacts that Bullet found this step.
    w.Touches.clear();
    w.Bullet.ForEachTouch([&w](const ColliderBackend* a, const ColliderBackend* b, const btPersistentManifold* m) {
        if (a->Serial > b->Serial) std::swap(a, b);
        w.Touches.push_back({PairKey(a->Serial, b->Serial), a, b, m});
    });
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
        BulletWorld::CopyContacts(*touch.Manifold, *touch.A->Owner, *touch.B->Owner, w.Contacts[used]);
        BulletWorld::CopyContacts(*touch.Manifold, *touch.B->Owner, *touch.A->Owner, w.Contacts[used + 1]);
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

static int RunQuery(PhysicsWorld::Impl& w, const WorldShape& query, std::span<Collider*> results, LayerMask mask)
{
    const Bounds bounds = query.GetBounds();
    w.QueryHits.clear();
    w.Bullet.Candidates(bounds, mask, w.QueryHits);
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
    const size_t count = std::min(w.Scratch.size(), results.size());
    std::copy_n(w.Scratch.begin(), count, results.begin());
    return static_cast<int>(count);
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> results, LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Sphere(center, radius), results, mask);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::span<Collider*> results, LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Box(center, halfExtents, rotation), results, mask);
}

int PhysicsWorld::OverlapCapsule(const Vec3& a, const Vec3& b, float radius, std::span<Collider*> results,
                                 LayerMask mask)
{
    SyncTransforms();
    return RunQuery(*_impl, WorldShape::Capsule(a, b, radius), results, mask);
}

bool PhysicsWorld::CheckSphere(const Vec3& center, float radius, LayerMask mask)
{
    Collider* one = nullptr;
    return OverlapSphere(center, radius, std::span(&one, 1), mask) > 0;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance, LayerMask mask)
{
    SyncTransforms();
    const Vec3 dir = direction.Normalized();
    if (dir == Vec3::Zero()) return false;
    // An unbounded ray is cast far beyond any level.
    const float length = std::isfinite(maxDistance) ? maxDistance : 100000.0f;
    return _impl->Bullet.Raycast(origin, dir, length, mask, Layers::QueriesHitTriggers(), hit);
}

// ---- Bodies ----------------------------------------------------------------------------------

Vec3 PhysicsWorld::Velocity(const Rigidbody& body) const
{
    Vec3 velocity;
    return BulletWorld::LinearVelocity(body, velocity) ? velocity : body._velocity;
}

void PhysicsWorld::SetVelocity(Rigidbody& body, const Vec3& velocity)
{
    body._velocity = velocity;
    if (!body.IsKinematic()) BulletWorld::SetLinearVelocity(body, velocity);
}

Vec3 PhysicsWorld::AngularVelocity(const Rigidbody& body) const
{
    Vec3 velocity;
    return BulletWorld::AngularVelocity(body, velocity) ? velocity : body._angularVelocity;
}

void PhysicsWorld::SetAngularVelocity(Rigidbody& body, const Vec3& velocity)
{
    body._angularVelocity = velocity;
    if (!body.IsKinematic()) BulletWorld::SetAngularVelocity(body, velocity);
}

void PhysicsWorld::SetGravity(const Vec3& gravity) { _impl->Bullet.SetGravity(gravity); }

size_t PhysicsWorld::ColliderCount() const { return _impl->Colliders.size(); }

size_t PhysicsWorld::TriggerPairCount() const { return _impl->Triggers.size(); }

} // namespace engine
