#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

// A rigid body moved by the physics world (or, when kinematic, by its transform). Its shape
// is the first collider on its own object (solid ones first); colliders on children follow it.
//
// Every setter may be called at any time, also from contact callbacks: the world makes the
// body again where it is, with its velocity, and its colliders' overlaps go on.
class Rigidbody final : public Component {
    TW_COMPONENT(Rigidbody)

public:
    // Metres per second, world space. A kinematic body reports what was last set.
    Vec3 Velocity() const;
    // Taken at once by a moving body; a kinematic one only keeps it.
    void SetVelocity(const Vec3& velocity);
    // Radians per second about each world axis.
    Vec3 AngularVelocity() const;
    // Radians per second; as SetVelocity.
    void SetAngularVelocity(const Vec3& velocity);
    // Moved by its transform only; it pushes dynamic bodies and takes no push.
    bool IsKinematic() const { return _isKinematic; }
    // Keeps the current velocity; the body is made again in place.
    void SetKinematic(bool kinematic);
    // Whether the world's gravity pulls it; true by default.
    bool UseGravity() const { return _useGravity; }
    // The body is made again in place, with its velocity.
    void SetUseGravity(bool gravity);
    // Kilograms (at least 0.0001 in the simulation).
    float Mass() const { return _mass; }
    // Kilograms; the body is made again in place.
    void SetMass(float mass);
    // Whether the simulation keeps it from turning about the X axis.
    bool FreezeRotationX() const { return _freezeRotationX; }
    // The same about the Y axis.
    bool FreezeRotationY() const { return _freezeRotationY; }
    // The same about the Z axis.
    bool FreezeRotationZ() const { return _freezeRotationZ; }
    // Freezes or frees rotation about all three axes.
    void SetFreezeRotation(bool freeze);
    // Bullet's damping: the share of linear (angular) velocity lost per second.
    float Drag() const { return _drag; }
    // As Drag, for turning; 0.05 by default.
    float AngularDrag() const { return _angularDrag; }

    // The collider whose body this is; none until one is in the world. For the world only.
    Collider* BodyCollider() const;
    // Set by the physics world only.
    void SetBodyCollider(Collider* collider);

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Changed();

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    bool _freezeRotationX = false;
    bool _freezeRotationY = false;
    bool _freezeRotationZ = false;
    bool _freezePositionX = false;
    bool _freezePositionY = false;
    bool _freezePositionZ = false;
    Vec3 _velocity;
    Vec3 _angularVelocity;
    Ref<Collider> _bodyCollider;

    friend class PhysicsWorld;
    friend class BulletWorld;
};

} // namespace engine
