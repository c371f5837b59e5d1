/*
 * Makes rotations from angles, an axis or a viewing direction, combines and blends them, and turns
 * them back into angles. Products apply the right-hand rotation first. Rotating a vector assumes
 * unit length, which the builders and Lerp provide by construction or by normalising. A quaternion
 * and its negative are the same rotation, so Lerp and Angle have to allow for either sign.
 */
#include "engine/core/Quat.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat Quat::Euler(const Vec3& degrees)
{
    const float hx = degrees.x * DEG2RAD * 0.5f;
    const float hy = degrees.y * DEG2RAD * 0.5f;
    const float hz = degrees.z * DEG2RAD * 0.5f;
    const Quat qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
    const Quat qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
    const Quat qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
    // The rightmost factor acts first, giving Z, then X, then Y. EulerAngles inverts exactly this
    // order, so the two must change together.
    return qy * qx * qz;
}

Quat Quat::AngleAxis(float degrees, const Vec3& axis)
{
    const Vec3 n = axis.Normalized();
    // A zero axis names no direction; without this the result would be (0, 0, 0, cos h), which is
    // not a unit quaternion.
    if (n == Vec3::Zero()) return Identity();
    const float h = degrees * DEG2RAD * 0.5f;
    const float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

namespace {

Quat FromBasis(const Vec3& xAxis, const Vec3& yAxis, const Vec3& zAxis)
{
    // Rotation matrix with columns x, y, z; converted with the usual trace method.
    const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
    const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
    const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
    const float trace = m00 + m11 + m22;
    Quat q;
    // Each branch solves first for a component that is large enough to divide by; s is four times
    // that component. No rotation has trace 3, so s = 4 and w = 1. A half turn about X has trace
    // -1 and takes the next branch, with s = 4 and x = 1.
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

} // namespace

Quat Quat::LookRotation(const Vec3& forward, const Vec3& up)
{
    const Vec3 f = forward.Normalized();
    if (f == Vec3::Zero()) return Identity();
    // In this order up (+Y) and forward (+Z) give right (+X). Its length shrinks to zero as the
    // two become parallel.
    Vec3 right = Vec3::Cross(up, f);
    // Forward parallel to up: any right axis perpendicular to it will do.
    if (right.SqrMagnitude() < 1e-12f) right = Vec3::Right();
    right = right.Normalized();
    // Rebuilt from the other two axes because the given up need not be perpendicular to forward.
    const Vec3 newUp = Vec3::Cross(f, right);
    return FromBasis(right, newUp, f);
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t)
{
    t = Clamp01(t);
    // A negative dot product means the two lie on opposite sides; flipping b makes the blend take
    // the shorter way round.
    const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    const float s = 1.0f - t;
    const Quat q{a.x * s + b.x * t * sign, a.y * s + b.y * t * sign, a.z * s + b.z * t * sign,
                 a.w * s + b.w * t * sign};
    return q.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b)
{
    // The absolute value treats q and -q as equal, and the cap keeps rounding from pushing acos
    // outside its domain. Below, angles under about 0.16 degrees come back as 0.
    const float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * RAD2DEG;
}

Vec3 Quat::EulerAngles() const
{
    const Quat q = Normalized();
    // Entries of the rotation matrix R = Ry * Rx * Rz that the decomposition needs.
    const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
    const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
    const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
    const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    const float sx = Clamp(-m12, -1.0f, 1.0f);
    float ex, ey, ez;
    // Near this pitch the cosine of X approaches 0 and the atan2 arguments of the normal case
    // vanish. Only a combination of Y and Z remains defined: Euler(90, 30, 10) reads back as (90,
    // 20, 0).
    if (std::fabs(sx) > 0.99999f) {
        // Looking straight up or down: fold the roll into the turn.
        const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
        const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
        ex = sx > 0 ? 90.0f : -90.0f;
        ey = std::atan2(-m20, m00) * RAD2DEG;
        ez = 0.0f;
    } else {
        ex = std::asin(sx) * RAD2DEG;
        // Both arguments carry the same factor, the cosine of X, which is positive here and so
        // cancels out.
        ey = std::atan2(m02, m22) * RAD2DEG;
        ez = std::atan2(m10, m11) * RAD2DEG;
    }
    // Negative angles come out wrapped, so a pitch of -90 is returned as 270.
    return {WrapDegrees(ex), WrapDegrees(ey), WrapDegrees(ez)};
}

Quat Quat::Normalized() const
{
    const float m = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to hold a direction, so the identity replaces a division by almost zero.
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

Quat Quat::operator*(const Quat& o) const
{
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::operator*(const Vec3& v) const
{
    // Equals q * v * inverse(q) for a unit quaternion, done with two cross products instead of two
    // full quaternion products.
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
}

} // namespace engine
