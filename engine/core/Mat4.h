#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace engine {

// A 4x4 matrix, column-major (m[column][row]), for affine placements and projections.
struct Mat4 {
    // m[column][row]; the identity by default.
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    // Leaves points and vectors as they are.
    static Mat4 Identity() { return {}; }
    // Translation, rotation and scale, applied to a point scale first.
    static Mat4 TRS(const Vec3& t, const Quat& r, const Vec3& s);
    // A projection with a vertical field of view in degrees, width over height, and the
    // distances of the clip planes in metres; it keeps the engine's left-handed space.
    static Mat4 Perspective(float fovYDegrees, float aspect, float nearPlane, float farPlane);
    // A view matrix for a camera at `eye` with rotation `r` (looking along its +Z).
    static Mat4 View(const Vec3& eye, const Quat& r);

    // `o` first, then this: (A * B).MultiplyPoint(p) is A applied to B applied to p.
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(const Vec3& p) const;      // with perspective divide
    Vec3 MultiplyPoint3x4(const Vec3& p) const;   // affine part only
    // A direction: rotated and scaled, not moved.
    Vec3 MultiplyVector(const Vec3& v) const;
    // The general inverse; a singular matrix gives the identity.
    Mat4 Inverse() const;
    // The last column: where an affine placement puts the origin.
    Vec3 Translation() const { return {m[3][0], m[3][1], m[3][2]}; }
};

} // namespace engine
