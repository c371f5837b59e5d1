#pragma once

#include "engine/core/Vec3.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

// One point where two colliders touch, in world space.
struct ContactPoint {
    // On the surface of the collider receiving the callback, metres.
    Vec3 Point;
    // Points away from the other collider, toward the one receiving the callback.
    Vec3 Normal;
    // Metres; negative while the shapes overlap.
    float Separation = 0.0f;
    // The collider receiving the callback; good for the call only.
    Collider* ThisCollider = nullptr;
    // The other collider; good for the call only.
    Collider* OtherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side and the contact points. A copy taken when
// the step found the contact, so it stays whole whatever the handlers change; its pointers
// are good for the call only (keep a Ref<Collider> to remember the other side).
class Collision {
public:
    // The other side; good for the call only.
    Collider* OtherCollider = nullptr;
    // The other side's body; none for a static collider.
    Rigidbody* OtherRigidbody = nullptr;
    // The other side's velocity minus this side's, metres per second.
    Vec3 RelativeVelocity;
    // Where the two touched in the step, as this side sees them.
    std::vector<ContactPoint> Contacts;

    // The object the other collider sits on.
    GameObject& OtherObject() const;
    // Contact `index`, which must be below ContactCount().
    const ContactPoint& GetContact(size_t index) const { return Contacts[index]; }
    // The number of contact points.
    size_t ContactCount() const { return Contacts.size(); }
};

// The first collider a ray meets: where (world, metres), the surface normal there (unit),
// how far along the ray, and which collider (good for the call only).
struct RaycastHit {
    // World space, metres.
    Vec3 Point;
    // The surface normal at Point: unit length, world space.
    Vec3 Normal;
    // Metres from the ray's origin.
    float Distance = 0.0f;
    // Good for the call only; keep a Ref<Collider> beyond it.
    Collider* HitCollider = nullptr;
};

} // namespace engine
