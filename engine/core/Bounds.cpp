/*
 * Box queries work on corners rebuilt from centre and half size, comparing each axis separately
 * with inclusive limits.
 */
#include "engine/core/Bounds.h"

namespace engine {

bool Bounds::Contains(const Vec3& p) const
{
    const Vec3 lo = Min(), hi = Max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const
{
    const Vec3 a0 = Min(), a1 = Max(), b0 = o.Min(), b1 = o.Max();
    return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
}

void Bounds::Encapsulate(const Vec3& p)
{
    // Starting from the current corners means the box never shrinks. A default box, if its vectors
    // are zero, therefore keeps the origin inside.
    const Vec3 lo = Vec3::Min(Min(), p), hi = Vec3::Max(Max(), p);
    Center = (lo + hi) * 0.5f;
    Extents = (hi - lo) * 0.5f;
}

} // namespace engine
