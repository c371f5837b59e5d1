#pragma once

#include "engine/core/Vec3.h"

namespace engine {

struct Ray {
    Vec3 Origin;
    Vec3 Direction; // unit length

    Ray() = default;
    Ray(const Vec3& origin, const Vec3& direction) : Origin(origin), Direction(direction.Normalized()) {}
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

// The points p with Dot(Normal, p) + Distance = 0.
struct Plane {
    Vec3 Normal{0.0f, 1.0f, 0.0f};
    float Distance = 0.0f;

    Plane() = default;
    Plane(const Vec3& normal, float distance) : Normal(normal), Distance(distance) {}
    Plane(const Vec3& normal, const Vec3& point);

    float GetDistanceToPoint(const Vec3& p) const { return Vec3::Dot(Normal, p) + Distance; }
    // Intersects a ray with the plane. Returns false when the ray runs parallel to the plane
    // (enter = 0) or meets it behind its origin (enter < 0, the distance behind).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
