/*
 * Turns collider records into Bullet shapes and objects, runs them in a Bullet dynamics world and
 * answers box and ray queries from its broadphase. MakeObject builds a record's object from its
 * cached world shape, Add puts it in the simulation, Place follows moves and scale changes, and
 * Remove takes it out, saving a moving body's velocity for the next Add. Each object's user
 * pointer leads back to its record, through which the pair filter, the dispatcher, friction and
 * the queries find the collider, layer and flags. A record must therefore keep its address while
 * its object is in use.
 */
#include "engine/physics/bullet/BulletWorld.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// Stands in for Bullet's own product of the two friction values. A collider may have no material,
// so Combine can be handed null.
btScalar CombineFriction(const btCollisionObject* o0, const btCollisionObject* o1)
{
    return PhysicsMaterial::Combine(BackendOf(o0)->Owner->Material().get(), BackendOf(o1)->Owner->Material().get());
}

// Builds the shape around its own origin and unturned; PlacementOf supplies position and rotation.
// Sizes are held to at least 0.1 mm, so a collider scaled to zero still has some volume.
std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const WorldShape& shape)
{
    switch (shape.Type) {
    case WorldShape::Kind::Sphere: return std::make_unique<btSphereShape>(std::max(shape.Radius, 1e-4f));
    case WorldShape::Kind::Box: {
        const Vec3 h = shape.HalfExtents;
        return std::make_unique<btBoxShape>(btVector3(std::max(h.x, 1e-4f), std::max(h.y, 1e-4f), std::max(h.z, 1e-4f)));
    }
    case WorldShape::Kind::Capsule: {
        // Bullet wants the distance between the end spheres' centres, not the full height: centres
        // 1 m apart with radius 0.5 give a length of 1 for a capsule 2 m tall.
        const float length = (shape.SegmentB - shape.SegmentA).Magnitude();
        const float r = std::max(shape.Radius, 1e-4f);
        // The cast needs c to be a CapsuleCollider whenever the shape's kind is Capsule. Bullet
        // has one class for each axis; a direction other than 0 or 2 gives Y.
        const int axis = static_cast<const CapsuleCollider&>(c).Direction();
        if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, length);
        if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, length);
        return std::make_unique<btCapsuleShape>(r, length);
    }
    }
    return nullptr;
}

// The origin is the shape's centre, not the transform's position, so b.Cached must be up to date
// before this is called.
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
    // Inertia depends on size, so a simulated body needs it worked out again or it would turn as
    // if it still had the old shape.
    if (b.Dynamic()) {
        auto* rigid = static_cast<btRigidBody*>(b.Object.get());
        const float mass = std::max(b.Body->Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        shape->calculateLocalInertia(mass, inertia);
        rigid->setMassProps(mass, inertia);
    }
    // The old shape is freed only here, when the object already points at the new one.
    b.Shape = std::move(shape);
    b.ShapeScale = b.Owner->GetTransform().LossyScale();
}

// Appends to Out without clearing it, and returns true so that the walk visits the remaining
// leaves.
struct CollectCallback : btBroadphaseAabbCallback {
    std::vector<ColliderBackend*>* Out = nullptr;
    bool process(const btBroadphaseProxy* proxy) override
    {
        Out->push_back(BackendOf(static_cast<btCollisionObject*>(proxy->m_clientObject)));
        return true;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    LayerMask Mask;
    bool Triggers = true;
    ClosestRay(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    // Replaces Bullet's group and mask test, which could not tell colliders apart because Add
    // gives them all the same groups.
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
    // Moving into the box's frame keeps proportions along the ray, so a fraction found there holds
    // in the world too.
    const btTransform toLocal = world.inverse();
    const btVector3 a = toLocal(from), d = toLocal(to) - a;
    const btVector3 half = box.getHalfExtentsWithMargin();
    // The part of the ray inside all slabs seen so far, as fractions; it starts as the whole
    // segment and each slab narrows it.
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to the slab would divide by about zero. It either misses the box
        // altogether or is not limited by this slab.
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
        // The slab entered last holds the face that is hit. For a half extent of 1 and a ray from
        // (-3,0,0) to (1,0,0), near is 2 / 4 = 0.5, so the hit is halfway along with normal -X.
        if (near > enter) {
            enter = near;
            axis = i;
            side = face;
        }
        leave = std::min(leave, far);
        if (enter > leave) return false;
    }
    // No face lay ahead of the start, so the ray did not begin outside the box.
    if (axis < 0) return false;
    btVector3 local(0, 0, 0);
    local[axis] = side;
    fraction = enter;
    normal = world.getBasis() * local;
    return true;
}

// The broadphase's leaves in the ray's layers, each met by the narrow test of its shape.
struct RayPass final : btBroadphaseRayCallback {
    // The caller's callback gathers the hits, and its closest fraction lets later leaves be
    // compared with earlier ones.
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
        // The ray's length, since dir has length one.
        m_lambda_max = dir.dot(to - from);
    }

    bool process(const btBroadphaseProxy* proxy) override
    {
        // Nothing can be nearer than a hit at the very start, so the leaves after it are skipped.
        if (Ray.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (!Ray.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionShape* shape = object->getCollisionShape();
        // When RayBox answers false, for a miss as well as a start inside, the box still goes on
        // to Bullet's test below.
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btScalar fraction = 1;
            btVector3 normal;
            if (RayBox(*static_cast<const btBoxShape*>(shape), object->getWorldTransform(), From.getOrigin(),
                       To.getOrigin(), fraction, normal)) {
                // addSingleResult expects the caller to have ruled out farther hits, and would
                // otherwise overwrite a nearer one.
                if (fraction < Ray.m_closestHitFraction) {
                    btCollisionWorld::LocalRayResult result(object, nullptr, normal, fraction);
                    // The true says that the normal is already in world space.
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

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const
{
    const auto* a = BackendOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    const auto* b = BackendOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a->HasBody && !b->HasBody) return false;
    // Colliders of one body move together and must not push or report each other.
    if (a->HasBody && a->Body == b->Body) return false;
    if (!Layers::Collide(a->Owner->GetGameObject().Layer(), b->Owner->GetGameObject().Layer())) return false;
    // Two solids that the simulation does not move can neither push nor be pushed. A child
    // collider that only follows a body is not Dynamic(), so a solid one makes no pair with a
    // static wall, while a trigger in either place keeps the pair.
    if (!a->Trigger && !b->Trigger && !a->Dynamic() && !b->Dynamic()) return false;
    return true;
}

// Pairs with a trigger stay in the pair cache but get no manifold here, so ForEachPair lists them
// and ForEachTouch does not.
bool Dispatcher::needsCollision(const btCollisionObject* o0, const btCollisionObject* o1)
{
    const auto* a = BackendOf(o0);
    const auto* b = BackendOf(o1);
    return !a->Trigger && !b->Trigger && (a->Dynamic() || b->Dynamic());
}

BulletWorld::BulletWorld()
    : _broadphase{[](const btCollisionObject* o) {
                      // The layer is read through the user pointer, which MakeObject sets before
                      // Add brings the object into the broadphase.
                      const auto* b = BackendOf(o);
                      return b ? b->Owner->GetGameObject().Layer() : 0;
                  },
                  // Without a body a collider can only pair with moving ones (PairFilter).
                  [](const btCollisionObject* o) {
                      const auto* b = BackendOf(o);
                      return b && !b->HasBody;
                  }},
      _world(&_dispatch, &_broadphase, &_solver, &_config)
{
    _world.setGravity(btVector3(0, -9.81f, 0));
    // The filter is declared after the world, so it is handed over here, once it has been
    // constructed.
    _world.getPairCache()->setOverlapFilterCallback(&_filter);
    _world.getDispatchInfo().m_allowedCcdPenetration = 0.0001f;
    // Only bodies the simulation moves need their boxes refreshed by it; the world
    // refreshes the ones the scene moves itself.
    _world.setForceUpdateAllAabbs(false);
    // A Bullet global, so it applies to every Bullet world in the process.
    gCalculateCombinedFrictionCallback = CombineFriction;
}

void BulletWorld::MakeObject(ColliderBackend& b)
{
    const Collider& collider = *b.Owner;
    b.Shape = MakeShape(collider, b.Cached);
    const btTransform placement = PlacementOf(b);
    int flags = 0;
    if (b.IsBody) {
        const Rigidbody& body = *b.Body;
        // Zero mass is Bullet's mark for a body that forces do not move; the inertia then stays
        // zero as well.
        const float mass = b.Kinematic ? 0.0f : std::max(body.Mass(), 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (!b.Kinematic) b.Shape->calculateLocalInertia(mass, inertia);
        // There is no motion state, so the body starts from m_startWorldTransform, and its place
        // is read back from the object by Origin and Rotation.
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b.Shape.get(), inertia);
        info.m_startWorldTransform = placement;
        info.m_linearDamping = body.Drag();
        info.m_angularDamping = body.AngularDrag();
        auto rigid = std::make_unique<btRigidBody>(info);
        // A factor of zero cancels turning about that world axis, and the linear factor does the
        // same for movement.
        rigid->setAngularFactor(btVector3(body.FreezeRotationX() ? 0.0f : 1.0f, body.FreezeRotationY() ? 0.0f : 1.0f,
                                          body.FreezeRotationZ() ? 0.0f : 1.0f));
        rigid->setLinearFactor(btVector3(body._freezePositionX ? 0.0f : 1.0f, body._freezePositionY ? 0.0f : 1.0f,
                                         body._freezePositionZ ? 0.0f : 1.0f));
        if (b.Kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.Object = std::move(rigid);
    } else {
        b.Object = std::make_unique<btCollisionObject>();
        b.Object->setWorldTransform(placement);
        // A collider that follows a body without being its btRigidBody is moved by hand, so it is
        // kinematic rather than static.
        flags |= b.HasBody ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    }
    if (b.Trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    b.Object->setCollisionShape(b.Shape.get());
    // This replaces the flags Bullet set itself, including the static one it gives a body of zero
    // mass, so a kinematic body is marked kinematic only.
    b.Object->setCollisionFlags(flags);
    b.Object->setUserPointer(&b);
    b.Object->setFriction(collider.Material() ? collider.Material()->DynamicFriction : 0.6f);
    // Only bodies the simulation moves stay awake; static and kinematic colliders sleep, so the
    // simulation leaves their boxes alone (the world refreshes them when the scene moves them).
    b.Object->setActivationState(b.Dynamic() ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
}

void BulletWorld::Add(ColliderBackend& b)
{
    btDiscreteDynamicsWorld& world = _world;
    if (!b.IsBody) {
        // Everything joins with the same groups; PairFilter decides by layer instead.
        world.addCollisionObject(b.Object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        return;
    }
    const Rigidbody& body = *b.Body;
    auto* rigid = static_cast<btRigidBody*>(b.Object.get());
    world.addRigidBody(rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // This must follow addRigidBody, which hands the body the world's gravity. The flag keeps a
    // later SetGravity from giving it back.
    if (!body.UseGravity()) {
        rigid->setFlags(rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        rigid->setGravity(btVector3(0, 0, 0));
    }
    if (!b.Kinematic) {
        // Picks up the motion Remove saved, so a body made again goes on moving as before.
        rigid->setLinearVelocity(ToBt(body._velocity));
        rigid->setAngularVelocity(ToBt(body._angularVelocity));
    }
}

void BulletWorld::Remove(ColliderBackend& b)
{
    if (b.Dynamic()) {
        // The body's motion outlives the Bullet object, for the one made in its place.
        auto* rigid = static_cast<btRigidBody*>(b.Object.get());
        // The reference is weak: the Rigidbody may be gone already, and then there is nowhere to
        // keep the motion.
        if (Rigidbody* body = b.Body.Get()) {
            body->_velocity = FromBt(rigid->getLinearVelocity());
            body->_angularVelocity = FromBt(rigid->getAngularVelocity());
        }
    }
    // Must match how Add put it in, as Bullet also keeps rigid bodies in a list of their own.
    if (b.IsBody) _world.removeRigidBody(static_cast<btRigidBody*>(b.Object.get()));
    else _world.removeCollisionObject(b.Object.get());
}

void BulletWorld::Place(ColliderBackend& b)
{
    // The shape comes first and the box last, because the broadphase box is computed from both the
    // shape and the transform.
    if (b.Owner->GetTransform().LossyScale() != b.ShapeScale) RebuildShape(b);
    b.Object->setWorldTransform(PlacementOf(b));
    // A rigid body keeps a second transform for interpolation, which would otherwise still hold
    // the old place.
    if (b.IsBody) static_cast<btRigidBody*>(b.Object.get())->setInterpolationWorldTransform(PlacementOf(b));
    _world.updateSingleAabb(b.Object.get());
}

Vec3 BulletWorld::Origin(const ColliderBackend& b) { return FromBt(b.Object->getWorldTransform().getOrigin()); }

Quat BulletWorld::Rotation(const ColliderBackend& b) { return FromBt(b.Object->getWorldTransform().getRotation()); }

// The contacts of a manifold as `self` sees them, with the other side's details.
void BulletWorld::CopyContacts(const btPersistentManifold& manifold, Collider& self, Collider& other, Collision& out)
{
    out.OtherCollider = &other;
    out.OtherRigidbody = other.AttachedRigidbody();
    const Rigidbody* own = self.AttachedRigidbody();
    // A side without a rigid body counts as standing still. If self moves at (3,0,0) toward a
    // wall, the relative velocity is (-3,0,0).
    const Vec3 va = own ? own->Velocity() : Vec3::Zero();
    const Vec3 vb = out.OtherRigidbody ? out.OtherRigidbody->Velocity() : Vec3::Zero();
    out.RelativeVelocity = vb - va;
    out.Contacts.clear();
    // Bullet picks the order of the two bodies, so the side self is on must be found before the
    // normal and point are read.
    const bool selfIsZero = manifold.getBody0() == self.Backend()->Object.get();
    for (int k = 0; k < manifold.getNumContacts(); ++k) {
        const btManifoldPoint& point = manifold.getContactPoint(k);
        // Bullet's normal points from body 1 toward body 0.
        const Vec3 normal = FromBt(point.m_normalWorldOnB) * (selfIsZero ? 1.0f : -1.0f);
        // The point on the other collider's surface, whichever side Bullet put it on.
        const Vec3 at = FromBt(selfIsZero ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        out.Contacts.push_back({at, normal, point.getDistance(), &self, &other});
    }
}

// Appends to out and compares boxes only, so a candidate may still miss the exact shape.
void BulletWorld::Candidates(const Bounds& bounds, LayerMask mask, std::vector<ColliderBackend*>& out)
{
    CollectCallback collect;
    collect.Out = &out;
    _broadphase.AabbTest(ToBt(bounds.Min()), ToBt(bounds.Max()), mask, collect);
}

bool BulletWorld::Raycast(const Vec3& origin, const Vec3& dir, float length, LayerMask mask, bool triggers,
                          RaycastHit& hit)
{
    const btVector3 from = ToBt(origin), to = ToBt(origin + dir * length);
    ClosestRay ray(from, to);
    ray.Mask = mask;
    ray.Triggers = triggers;
    // Only the trees of the mask's layers are walked.
    RayPass pass(ray, from, to);
    _broadphase.RayTest(from, to, mask, pass);
    // On a miss, hit is left as it was.
    if (!ray.hasHit()) return false;
    hit.Point = FromBt(ray.m_hitPointWorld);
    hit.Normal = FromBt(ray.m_hitNormalWorld).Normalized();
    // Right only when dir has length one: a fraction of 0.25 on a 20 m ray is 5 m.
    hit.Distance = ray.m_closestHitFraction * length;
    hit.HitCollider = BackendOf(ray.m_collisionObject)->Owner;
    return true;
}

// Null while the body has no collider in the world, or when that collider is not the body's own.
// IsBody is what makes the cast below valid, since MakeObject creates a btRigidBody just for
// those.
btRigidBody* BulletWorld::RigidOf(const Rigidbody& body)
{
    Collider* c = body.BodyCollider();
    if (!c || !c->Backend() || !c->Backend()->IsBody) return nullptr;
    return static_cast<btRigidBody*>(c->Backend()->Object.get());
}

// Leaves velocity untouched when it returns false, so the caller can fall back on a value of its
// own.
bool BulletWorld::LinearVelocity(const Rigidbody& body, Vec3& velocity)
{
    const btRigidBody* rigid = RigidOf(body);
    if (rigid) velocity = FromBt(rigid->getLinearVelocity());
    return rigid != nullptr;
}

bool BulletWorld::AngularVelocity(const Rigidbody& body, Vec3& velocity)
{
    const btRigidBody* rigid = RigidOf(body);
    if (rigid) velocity = FromBt(rigid->getAngularVelocity());
    return rigid != nullptr;
}

void BulletWorld::SetLinearVelocity(const Rigidbody& body, const Vec3& velocity)
{
    if (btRigidBody* rigid = RigidOf(body)) {
        // Does nothing while there is no Bullet body; a velocity meant for later has to be kept on
        // the Rigidbody, where Add reads it.
        rigid->setLinearVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

void BulletWorld::SetAngularVelocity(const Rigidbody& body, const Vec3& velocity)
{
    if (btRigidBody* rigid = RigidOf(body)) {
        rigid->setAngularVelocity(ToBt(velocity));
        rigid->activate(true);
    }
}

// Bullet passes the new value on to the bodies already in the world, except those Add flagged as
// ignoring gravity.
void BulletWorld::SetGravity(const Vec3& gravity) { _world.setGravity(ToBt(gravity)); }

} // namespace engine
