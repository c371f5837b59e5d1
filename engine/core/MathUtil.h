#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;

// `v` kept within [lo, hi]; needs lo <= hi.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// `v` kept within [0, 1].
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
// From `a` (t = 0) to `b` (t = 1), t clamped to [0, 1].
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Rounds to the nearest integer; a value exactly halfway goes to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), independent of the floating-point rounding mode.
inline float RoundHalfEven(float v)
{
    const float lower = std::floor(v);
    const float diff = v - lower;
    if (diff > 0.5f) return lower + 1.0f;
    if (diff < 0.5f) return lower;
    return std::fmod(lower, 2.0f) == 0.0f ? lower : lower + 1.0f;
}

// Rounds half to even into an int32; NaN gives 0 and values beyond the range saturate, where
// a plain cast would be undefined.
inline int32_t RoundToIntSaturated(float v)
{
    if (std::isnan(v)) return 0;
    const float r = RoundHalfEven(v);
    if (r >= 2147483520.0f) return INT32_MAX; // the largest float below 2^31
    if (r <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(r);
}

// Wraps an angle in degrees into [0, 360).
inline float WrapDegrees(float degrees)
{
    float r = std::fmod(degrees, 360.0f);
    if (r < 0.0f) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

} // namespace engine
