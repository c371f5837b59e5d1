#pragma once

#include "engine/core/Vec3.h"

#include <vector>

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 Point;
    // Points away from the other collider, toward the one receiving the callback.
    Vec3 Normal;
    float Separation = 0.0f;
    Collider* ThisCollider = nullptr;
    Collider* OtherCollider = nullptr;
};

// What OnCollisionEnter receives: the other side and the contact points.
class Collision {
public:
    Collider* OtherCollider = nullptr;
    Rigidbody* OtherRigidbody = nullptr;
    Vec3 RelativeVelocity;
    std::vector<ContactPoint> Contacts;

    GameObject& OtherObject() const;
    const ContactPoint& GetContact(size_t index) const { return Contacts[index]; }
    size_t ContactCount() const { return Contacts.size(); }
};

struct RaycastHit {
    Vec3 Point;
    Vec3 Normal;
    float Distance = 0.0f;
    Collider* HitCollider = nullptr;
};

} // namespace engine
