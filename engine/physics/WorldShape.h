#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

// A collider's shape placed in the world, for exact overlap tests.
struct WorldShape {
    enum class Kind { Sphere, Box, Capsule };
    Kind Type = Kind::Sphere;
    Vec3 Center;
    Quat Rotation;
    Vec3 HalfExtents; // box
    float Radius = 0.0f; // sphere and capsule
    Vec3 SegmentA, SegmentB; // capsule: the centres of its end spheres

    static WorldShape Sphere(const Vec3& center, float radius);
    static WorldShape Box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);

    Bounds GetBounds() const;
    // True when the two shapes touch or overlap.
    static bool Overlap(const WorldShape& a, const WorldShape& b);
};

} // namespace engine
