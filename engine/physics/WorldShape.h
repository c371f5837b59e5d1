#pragma once

#include "engine/core/Bounds.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

// A collider's shape placed in the world, for exact overlap tests.
struct WorldShape {
    enum class Kind { Sphere, Box, Capsule };
    // Which of the fields below apply.
    Kind Type = Kind::Sphere;
    // World space, metres.
    Vec3 Center;
    // World rotation (a box's; a capsule's axis is in its segment).
    Quat Rotation;
    Vec3 HalfExtents; // box
    float Radius = 0.0f; // sphere and capsule
    Vec3 SegmentA, SegmentB; // capsule: the centres of its end spheres

    // A sphere at world `center`, `radius` metres.
    static WorldShape Sphere(const Vec3& center, float radius);
    // A box of `halfExtents` metres at world `center`, turned by `rotation`.
    static WorldShape Box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation);
    // A capsule between the centres `a` and `b` of its end spheres (world, metres).
    static WorldShape Capsule(const Vec3& a, const Vec3& b, float radius);

    // The axis-aligned world box that holds the shape.
    Bounds GetBounds() const;
    // True when the two shapes touch or overlap.
    static bool Overlap(const WorldShape& a, const WorldShape& b);
};

} // namespace engine
