#pragma once

#include "engine/core/Vec3.h"

namespace engine {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    // In the space of whoever made it (world space for a collider's bounds).
    Vec3 Center;
    // Half the size along each axis.
    Vec3 Extents;

    Bounds() = default;
    // `size` is the full size along each axis (twice the extents).
    Bounds(const Vec3& center, const Vec3& size) : Center(center), Extents(size * 0.5f) {}

    // The corner with the smallest coordinates.
    Vec3 Min() const { return Center - Extents; }
    // The corner with the largest coordinates.
    Vec3 Max() const { return Center + Extents; }
    // The full size along each axis.
    Vec3 Size() const { return Extents * 2.0f; }
    // Points on the faces count as inside.
    bool Contains(const Vec3& p) const;
    // Boxes that only touch intersect.
    bool Intersects(const Bounds& o) const;
    // Grows the box just enough to contain `p`.
    void Encapsulate(const Vec3& p);
};

} // namespace engine
