#pragma once

#include "engine/core/Vec3.h"

namespace engine {

// An axis-aligned box given by its centre and half size.
struct Bounds {
    Vec3 Center;
    Vec3 Extents;

    Bounds() = default;
    Bounds(const Vec3& center, const Vec3& size) : Center(center), Extents(size * 0.5f) {}

    Vec3 Min() const { return Center - Extents; }
    Vec3 Max() const { return Center + Extents; }
    Vec3 Size() const { return Extents * 2.0f; }
    bool Contains(const Vec3& p) const;
    bool Intersects(const Bounds& o) const;
    void Encapsulate(const Vec3& p);
};

} // namespace engine
