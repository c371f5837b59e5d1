/*
 * Builds a plane through a point and finds where rays meet it.
 */
#include "engine/core/Plane.h"

#include <cmath>

namespace engine {

// Normal is declared before Distance, so it is already normalised when Distance is computed from
// it.
Plane::Plane(const Vec3& normal, const Vec3& point)
    : Normal(normal.Normalized()), Distance(-Vec3::Dot(Normal, point))
{
}

bool Plane::Raycast(const Ray& ray, float& enter) const
{
    const float along = Vec3::Dot(ray.Direction, Normal);
    const float dist = -Vec3::Dot(ray.Origin, Normal) - Distance;
    if (std::fabs(along) < 1e-7f) {
        enter = 0.0f;
        return false;
    }
    // Height over closing speed: from y = 5 straight down to the plane y = 0, -5 / -1 = 5.
    enter = dist / along;
    return enter > 0.0f;
}

} // namespace engine
