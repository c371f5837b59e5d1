#pragma once

#include <vector>

namespace engine {

// One key of a curve. The tangents are slopes (value per unit of time) arriving at and
// leaving the key.
struct Keyframe {
    // Where the key sits on the curve's own axis (seconds for clips, 0..1 for blends).
    float Time = 0.0f;
    // The curve's value at Time.
    float Value = 0.0f;
    // Slope arriving at the key, value per unit of time.
    float InTangent = 0.0f;
    // Slope leaving the key, value per unit of time.
    float OutTangent = 0.0f;
};

// An authored curve: keyframes joined by cubic Hermite segments, held flat before the
// first and after the last key.
class Curve {
public:
    Curve() = default;
    // Sorts the keys by time; keys of equal time keep their order.
    explicit Curve(std::vector<Keyframe> keys);

    // One key at time 0: `value` everywhere.
    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);

    // The value at time `t` (the curve's own unit: seconds for clips, 0..1 for blends);
    // 0 for a curve without keys.
    float Evaluate(float t) const;
    // Sorted by time.
    const std::vector<Keyframe>& Keys() const { return _keys; }
    // For editing in place: keep them sorted by time, Evaluate relies on it.
    std::vector<Keyframe>& Keys() { return _keys; }
    // Sorts keys by time; call after editing Keys().
    void Sort();

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
