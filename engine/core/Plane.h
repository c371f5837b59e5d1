#pragma once

#include "engine/core/Vec3.h"

namespace engine {

struct Ray {
    // Where the ray starts.
    Vec3 Origin;
    Vec3 Direction; // unit length

    Ray() = default;
    // Normalises `direction`; a zero (or nearly zero) one gives a zero direction.
    Ray(const Vec3& origin, const Vec3& direction) : Origin(origin), Direction(direction.Normalized()) {}
    // The point `distance` along the ray, in the ray's units (metres in world space).
    Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

// The points p with Dot(Normal, p) + Distance = 0.
struct Plane {
    // Unit length for distances to come out in the space's units; +Y (the ground) by default.
    Vec3 Normal{0.0f, 1.0f, 0.0f};
    // Minus the plane's offset from the origin along Normal.
    float Distance = 0.0f;

    Plane() = default;
    // Takes both as given; `normal` is not normalised.
    Plane(const Vec3& normal, float distance) : Normal(normal), Distance(distance) {}
    // Through `point`, facing `normal` (normalised here).
    Plane(const Vec3& normal, const Vec3& point);

    // Signed: positive on the side Normal points to.
    float GetDistanceToPoint(const Vec3& p) const { return Vec3::Dot(Normal, p) + Distance; }
    // Intersects a ray with the plane. Returns false when the ray runs parallel to the plane
    // (enter = 0) or meets it behind its origin (enter < 0, the distance behind).
    bool Raycast(const Ray& ray, float& enter) const;
};

} // namespace engine
