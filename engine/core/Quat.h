#pragma once

#include "engine/core/Vec3.h"

namespace engine {

// A rotation quaternion. Euler angles are in degrees and compose as a rotation about Z,
// then about X, then about Y; reading them back gives each angle in [0, 360).
struct Quat {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // The default (0, 0, 0, 1) is the identity: no rotation.
    float w = 1.0f;

    constexpr Quat() = default;
    // Components as given, not normalised.
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    // No rotation.
    static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // From Euler angles in degrees: about Z, then X, then Y.
    static Quat Euler(const Vec3& degrees);
    // The same from three angles in degrees.
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    // `degrees` about `axis` (any length; a zero axis gives the identity).
    static Quat AngleAxis(float degrees, const Vec3& axis);
    // Rotation whose forward (+Z) looks along `forward` with `up` kept up; identity for a
    // zero forward vector.
    static Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3::Up());
    // Normalised linear blend along the shorter arc, t clamped to [0, 1].
    static Quat Lerp(const Quat& a, const Quat& b, float t);
    // Of the four components: near 1 or -1 for nearly equal rotations; when negative, Lerp
    // flips one side to take the shorter arc.
    static float Dot(const Quat& a, const Quat& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(const Quat& a, const Quat& b);

    // Degrees, each in [0, 360). Looking straight up or down, the roll goes into the Y angle.
    Vec3 EulerAngles() const;
    // Unit length; a zero quaternion gives the identity.
    Quat Normalized() const;
    // The opposite rotation, for a unit quaternion (the conjugate).
    Quat Inverse() const { return {-x, -y, -z, w}; }

    // `o` first, then this: (a * b) * v rotates v by b, then by a.
    Quat operator*(const Quat& o) const;
    // Rotates `v`; assumes a unit quaternion.
    Vec3 operator*(const Vec3& v) const;
    // Exact comparison of the components: q and -q, the same rotation, differ.
    bool operator==(const Quat& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const Quat& o) const { return !(*this == o); }
};

} // namespace engine
