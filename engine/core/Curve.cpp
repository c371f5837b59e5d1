/*
 * Keys are put in time order on construction, and Evaluate relies on that order for its end checks
 * and its binary search.
 */
#include "engine/core/Curve.h"

#include <algorithm>

namespace engine {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) { Sort(); }

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}}); }

Curve Curve::Linear(float t0, float v0, float t1, float v1)
{
    // Two points at the same time have no slope, so 0 avoids a division by zero.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

void Curve::Sort()
{
    // Stable, so keys sharing a time keep their given order and form a jump: at that time Evaluate
    // starts from the last of them, unless they are the first keys.
    std::stable_sort(_keys.begin(), _keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.Time < b.Time; });
}

float Curve::Evaluate(float t) const
{
    if (_keys.empty()) return 0.0f;
    if (t <= _keys.front().Time) return _keys.front().Value;
    if (t >= _keys.back().Time) return _keys.back().Value;
    const auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                       [](float time, const Keyframe& k) { return time < k.Time; });
    // With t strictly between the first and last key times, the search finds neither the first key
    // nor the end, so both neighbours exist.
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    const float dt = b.Time - a.Time;
    if (dt <= 0.0f) return b.Value;
    const float s = (t - a.Time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Tangents are slopes per unit of time while s runs 0 to 1, hence the factor dt. Linear(0, 0,
    // 2, 4) at t = 1 has slope 2 and s = 0.5: 0.5 + 2 - 0.5 = 2.
    return h00 * a.Value + h10 * dt * a.OutTangent + h01 * b.Value + h11 * dt * b.InTangent;
}

} // namespace engine
