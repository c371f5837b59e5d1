/*
 * Holds a body's settings and passes motion calls to the running physics world. While a world
 * exists, velocities are read from and written to it; without one, the component's own fields
 * answer instead. Setters store the new setting first and then notify the world, which reads it
 * back from the component. Enabling and disabling send the same notice, so the world hears of both
 * through one path.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/reflect/Fields.h"

namespace engine {

TW_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::Reflect(Fields& f)
{
    f("mass", _mass).Above(0);
    f("drag", _drag).Min(0);
    f("angularDrag", _angularDrag).Min(0);
    f("useGravity", _useGravity);
    f("isKinematic", _isKinematic);
    f("freezeRotationX", _freezeRotationX);
    f("freezeRotationY", _freezeRotationY);
    f("freezeRotationZ", _freezeRotationZ);
    f("freezePositionX", _freezePositionX);
    f("freezePositionY", _freezePositionY);
    f("freezePositionZ", _freezePositionZ);
    f("velocity", _velocity);
}

Collider* Rigidbody::BodyCollider() const { return _bodyCollider.Get(); }

void Rigidbody::SetBodyCollider(Collider* collider) { _bodyCollider = collider; }

Vec3 Rigidbody::Velocity() const
{
    return PhysicsWorld::Current() ? PhysicsWorld::Current()->Velocity(*this) : _velocity;
}

void Rigidbody::SetVelocity(const Vec3& velocity)
{
    if (PhysicsWorld::Current()) PhysicsWorld::Current()->SetVelocity(*this, velocity);
    else _velocity = velocity;
}

Vec3 Rigidbody::AngularVelocity() const
{
    return PhysicsWorld::Current() ? PhysicsWorld::Current()->AngularVelocity(*this) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(const Vec3& velocity)
{
    if (PhysicsWorld::Current()) PhysicsWorld::Current()->SetAngularVelocity(*this, velocity);
    else _angularVelocity = velocity;
}

void Rigidbody::Changed()
{
    // A disabled or inactive body only stores the new value; OnEnable notifies the world later.
    if (PhysicsWorld::Current() && IsActiveAndEnabled()) PhysicsWorld::Current()->RigidbodyChanged(*this);
}

void Rigidbody::SetKinematic(bool kinematic)
{
    if (_isKinematic == kinematic) return;
    // Taken before the flag flips and the world is told, while Velocity() still answers for the
    // body in its old mode.
    _velocity = Velocity();
    _isKinematic = kinematic;
    Changed();
}

void Rigidbody::SetUseGravity(bool gravity)
{
    if (_useGravity == gravity) return;
    _useGravity = gravity;
    Changed();
}

void Rigidbody::SetMass(float mass)
{
    _mass = mass;
    Changed();
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // No early return here, as the axes can differ: with only X frozen, passing true must still
    // change Y and Z.
    _freezeRotationX = _freezeRotationY = _freezeRotationZ = freeze;
    Changed();
}

void Rigidbody::OnEnable()
{
    if (PhysicsWorld::Current()) PhysicsWorld::Current()->RigidbodyChanged(*this);
}

void Rigidbody::OnDisable()
{
    if (!PhysicsWorld::Current()) return;
    // Must precede the notice below, after which the world no longer treats this as an active
    // body.
    _velocity = Velocity();
    // Its colliders become plain static or follower colliders.
    PhysicsWorld::Current()->RigidbodyChanged(*this);
}

} // namespace engine
