#pragma once

#include <cmath>

namespace engine {

// Three floats: positions, directions and scales in world units.
struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    // The origin; also what Normalized gives for a vector too short to have a direction.
    static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
    static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
    // +Y, the world's up.
    static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
    // +X.
    static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
    // +Z: the space is left-handed (x right, y up, z forward).
    static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }

    constexpr Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    // No check: dividing by 0 gives infinities or NaN.
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(const Vec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(const Vec3& o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3& o) const { return !(*this == o); }

    // 0 is x, 1 is y, any other index z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    // 0 is x, 1 is y, any other index z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    // The squared length: cheaper than Magnitude for comparisons.
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // The length.
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // Unit vector along this one; the zero vector when the length is 0.00001 or less.
    Vec3 Normalized() const
    {
        const float m = Magnitude();
        // A NaN length fails this comparison too and gives the zero vector.
        return m > 0.00001f ? *this / m : Zero();
    }

    // |a| |b| cos(angle): 0 for perpendicular vectors, negative when they point apart.
    static constexpr float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Perpendicular to both, by the left-hand rule: Cross(Right(), Up()) is Forward().
    static constexpr Vec3 Cross(const Vec3& a, const Vec3& b)
    {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component by component (a scale applied to a size).
    static constexpr Vec3 Scale(const Vec3& a, const Vec3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Between two points, in their units.
    static float Distance(const Vec3& a, const Vec3& b) { return (a - b).Magnitude(); }
    // The squared distance, for comparisons without a square root.
    static constexpr float SqrDistance(const Vec3& a, const Vec3& b) { return (a - b).SqrMagnitude(); }
    // Linear interpolation with t clamped to [0, 1].
    static Vec3 Lerp(const Vec3& a, const Vec3& b, float t)
    {
        t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
        // At t = 1 this is a + (b - a), which rounding can leave slightly off b.
        return a + (b - a) * t;
    }
    // Component by component; a NaN component yields the other one.
    static Vec3 Min(const Vec3& a, const Vec3& b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)}; }
    // Component by component; a NaN component yields the other one.
    static Vec3 Max(const Vec3& a, const Vec3& b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)}; }
};

inline constexpr Vec3 operator*(float s, const Vec3& v) { return v * s; }

} // namespace engine
