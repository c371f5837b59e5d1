/*
 * Builds spheres, boxes and capsules placed in world space, gives their axis-aligned bounds and
 * decides whether two of them meet. The factories fill only what their kind uses, and Overlap
 * reads both kinds to pick a test. Round shapes compare squared distances with squared radii,
 * which spares square roots; two boxes go through separating axes, and a capsule against a box is
 * searched numerically after a cheap rejection. Touching counts as overlapping. The results depend
 * on the arguments alone.
 */
#include "engine/physics/WorldShape.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

WorldShape WorldShape::Sphere(const Vec3& center, float radius)
{
    WorldShape s;
    s.Type = Kind::Sphere;
    s.Center = center;
    s.Radius = radius;
    return s;
}

WorldShape WorldShape::Box(const Vec3& center, const Vec3& halfExtents, const Quat& rotation)
{
    WorldShape s;
    s.Type = Kind::Box;
    s.Center = center;
    s.HalfExtents = halfExtents;
    s.Rotation = rotation;
    return s;
}

WorldShape WorldShape::Capsule(const Vec3& a, const Vec3& b, float radius)
{
    WorldShape s;
    s.Type = Kind::Capsule;
    s.SegmentA = a;
    s.SegmentB = b;
    // The capsule tests read only the segment; the midpoint serves as the origin of the collider's
    // Bullet object (PlacementOf in BulletWorld.cpp).
    s.Center = (a + b) * 0.5f;
    s.Radius = radius;
    return s;
}

Bounds WorldShape::GetBounds() const
{
    switch (Type) {
    case Kind::Sphere: return Bounds(Center, Vec3{Radius, Radius, Radius} * 2.0f);
    case Kind::Box: {
        // The three turned half edges, with their components made positive and added, reach the
        // farthest corner on each world axis. A box of half extents (1, 1, 1) turned 45 degrees
        // about Y reaches 0.707 + 0 + 0.707 = 1.414 along X and still 1 along Y.
        const Vec3 ax = Rotation * Vec3{HalfExtents.x, 0, 0};
        const Vec3 ay = Rotation * Vec3{0, HalfExtents.y, 0};
        const Vec3 az = Rotation * Vec3{0, 0, HalfExtents.z};
        const Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                     std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                     std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
        // Bounds takes a full size, hence the doubling.
        return Bounds(Center, e * 2.0f);
    }
    case Kind::Capsule: {
        const Vec3 r{Radius, Radius, Radius};
        const Vec3 lo = Vec3::Min(SegmentA, SegmentB) - r, hi = Vec3::Max(SegmentA, SegmentB) + r;
        return Bounds((lo + hi) * 0.5f, hi - lo);
    }
    }
    return {};
}

namespace {

// Projects p onto the line through a and b and clamps to the ends. With a = (0,0,0), b = (4,0,0)
// and p = (6,3,0), t is 24 / 16 = 1.5, clamped to 1, so the answer is b.
Vec3 ClosestOnSegment(const Vec3& a, const Vec3& b, const Vec3& p)
{
    const Vec3 ab = b - a;
    const float len2 = ab.SqrMagnitude();
    // A segment of no length would divide by zero; its one point is the answer.
    if (len2 <= 0.0f) return a;
    const float t = Clamp01(Vec3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Squared distance between segments p1q1 and p2q2 (closest points of two segments).
float SegmentSegmentSqr(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2)
{
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = d1.SqrMagnitude(), e = d2.SqrMagnitude(), f = Vec3::Dot(d2, r);
    float s = 0, t = 0;
    // Compared with squared lengths, so a segment shorter than about 1e-6 m counts as a point.
    const float eps = 1e-12f;
    if (a <= eps && e <= eps) return r.SqrMagnitude();
    if (a <= eps) {
        t = Clamp01(f / e);
    } else {
        const float c = Vec3::Dot(d1, r);
        if (e <= eps) {
            s = Clamp01(-c / a);
        } else {
            const float b = Vec3::Dot(d1, d2), denom = a * e - b * b;
            // denom is zero for parallel segments, where no single pair of points is closest; s =
            // 0 is then as good a start as another, and the steps below correct it.
            s = denom != 0.0f ? Clamp01((b * f - c * e) / denom) : 0.0f;
            // The best t for the chosen s. When it falls off the second segment, it is held at
            // that end and s is worked out again for that end, since the earlier s belonged to
            // another point.
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = Clamp01(-c / a);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = Clamp01((b - c) / a);
            }
        }
    }
    return ((p1 + d1 * s) - (p2 + d2 * t)).SqrMagnitude();
}

// Squared distance from a point to a box, in the box's own frame.
float PointBoxSqr(const WorldShape& box, const Vec3& p)
{
    // In its own frame the box is centred and axis-aligned, so only the overshoot past each face
    // counts. For half extents (1, 1, 1) and a local point (3, 0, -2) that is 4 + 0 + 1 = 5; a
    // point inside gives 0.
    const Vec3 local = box.Rotation.Inverse() * (p - box.Center);
    float d = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float v = local[i], h = box.HalfExtents[i];
        if (v < -h) d += (v + h) * (v + h);
        else if (v > h) d += (v - h) * (v - h);
    }
    return d;
}

bool SphereBox(const WorldShape& s, const WorldShape& box) { return PointBoxSqr(box, s.Center) <= s.Radius * s.Radius; }

// Whether the capsule is surely clear of the box: in the box's frame, the segment's distance
// from the box on each axis is at least its interval's gap to the box's on that axis, so the
// distance is at least the length of those gaps together. A margin far above the rounding of
// the search below keeps this to capsules the search would find clear as well (a capsule
// beside a box's corner, which the box test of the broadphase lets through).
bool ClearOfBox(const WorldShape& c, const WorldShape& box)
{
    const Quat toBox = box.Rotation.Inverse();
    const Vec3 a = toBox * (c.SegmentA - box.Center), b = toBox * (c.SegmentB - box.Center);
    float gaps = 0.0f;
    for (int i = 0; i < 3; ++i) {
        const float h = box.HalfExtents[i];
        // For non-negative half extents at most one of the two differences is positive, and zero
        // stands for intervals that meet. A segment from 2 to 5 against a half extent of 1 has a
        // gap of 1.
        const float gap = std::max({std::min(a[i], b[i]) - h, -h - std::max(a[i], b[i]), 0.0f});
        gaps += gap * gap;
    }
    const float margin = 1e-3f + 1e-5f * (c.SegmentA.Magnitude() + c.SegmentB.Magnitude() + box.Center.Magnitude());
    const float clear = c.Radius + margin;
    return gaps > clear * clear;
}

bool CapsuleBox(const WorldShape& c, const WorldShape& box)
{
    if (ClearOfBox(c, box)) return false;
    // Distance from a point running along the segment to a box is convex in the running
    // parameter, so a golden-section search finds its minimum.
    const auto distance = [&](float t) { return PointBoxSqr(box, c.SegmentA + (c.SegmentB - c.SegmentA) * t); };
    const float r2 = c.Radius * c.Radius;
    float lo = 0.0f, hi = 1.0f;
    const float g = 0.6180339887f;
    // The golden ratio lets one probe serve again in the next, smaller interval, so each round
    // costs one new distance.
    float x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    float f1 = distance(x1), f2 = distance(x2);
    // The probes stay inside the segment, so its ends need their own test.
    if (distance(0.0f) <= r2 || distance(1.0f) <= r2) return true;
    // Each round keeps 0.618 of the interval, which falls below 1e-5 after about 24 rounds.
    for (int i = 0; i < 40 && hi - lo > 1e-5f; ++i) {
        if (f1 <= r2 || f2 <= r2) return true;
        // By convexity the minimum cannot lie beyond the worse probe, so that side is cut off.
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - g * (hi - lo);
            f1 = distance(x1);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + g * (hi - lo);
            f2 = distance(x2);
        }
    }
    return std::min(f1, f2) <= r2;
}

// Works in a's frame: r holds the cosines between the axes of a and b, and ta the centre offset
// along a's axes. One separating axis is enough to answer false.
bool BoxBox(const WorldShape& a, const WorldShape& b)
{
    // Separating axis test over the 15 candidate axes.
    const Vec3 aAxes[3] = {a.Rotation * Vec3::Right(), a.Rotation * Vec3::Up(), a.Rotation * Vec3::Forward()};
    const Vec3 bAxes[3] = {b.Rotation * Vec3::Right(), b.Rotation * Vec3::Up(), b.Rotation * Vec3::Forward()};
    const Vec3 t = b.Center - a.Center;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vec3::Dot(aAxes[i], bAxes[j]);
            // Two parallel edges have a cross product near zero, where rounding alone could look
            // like a gap; the small addition keeps that from parting boxes that touch.
            absR[i][j] = std::fabs(r[i][j]) + 1e-6f;
        }
    }
    const float ta[3] = {Vec3::Dot(t, aAxes[0]), Vec3::Dot(t, aAxes[1]), Vec3::Dot(t, aAxes[2])};
    const Vec3& ea = a.HalfExtents;
    const Vec3& eb = b.HalfExtents;
    for (int i = 0; i < 3; ++i) {
        const float ra = ea[i], rb = eb.x * absR[i][0] + eb.y * absR[i][1] + eb.z * absR[i][2];
        if (std::fabs(ta[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea.x * absR[0][j] + ea.y * absR[1][j] + ea.z * absR[2][j], rb = eb[j];
        const float tb = ta[0] * r[0][j] + ta[1] * r[1][j] + ta[2] * r[2][j];
        if (std::fabs(tb) > ra + rb) return false;
    }
    // The axes here are cross products of one edge from each box. They are not normalised, because
    // the distance and both radii scale alike.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const float dist = std::fabs(ta[i2] * r[i1][j] - ta[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

} // namespace

bool WorldShape::Overlap(const WorldShape& a, const WorldShape& b)
{
    using K = Kind;
    if (a.Type == K::Sphere && b.Type == K::Sphere) {
        const float r = a.Radius + b.Radius;
        return (a.Center - b.Center).SqrMagnitude() <= r * r;
    }
    if (a.Type == K::Box && b.Type == K::Box) return BoxBox(a, b);
    if (a.Type == K::Capsule && b.Type == K::Capsule) {
        const float r = a.Radius + b.Radius;
        return SegmentSegmentSqr(a.SegmentA, a.SegmentB, b.SegmentA, b.SegmentB) <= r * r;
    }
    if (a.Type == K::Sphere && b.Type == K::Box) return SphereBox(a, b);
    if (a.Type == K::Box && b.Type == K::Sphere) return SphereBox(b, a);
    if (a.Type == K::Sphere && b.Type == K::Capsule) {
        const float r = a.Radius + b.Radius;
        return (ClosestOnSegment(b.SegmentA, b.SegmentB, a.Center) - a.Center).SqrMagnitude() <= r * r;
    }
    // Swapped once, the pair lands in the branch above, so the recursion goes one level deep.
    if (a.Type == K::Capsule && b.Type == K::Sphere) return Overlap(b, a);
    if (a.Type == K::Capsule && b.Type == K::Box) return CapsuleBox(a, b);
    // Only a box with a capsule, in that order, is left.
    return CapsuleBox(b, a);
}

} // namespace engine
