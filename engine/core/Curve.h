#pragma once

#include <vector>

namespace engine {

// One key of a curve. The tangents are slopes (value per unit of time) arriving at and
// leaving the key.
struct Keyframe {
    float Time = 0.0f;
    float Value = 0.0f;
    float InTangent = 0.0f;
    float OutTangent = 0.0f;
};

// An authored curve: keyframes joined by cubic Hermite segments, held flat before the
// first and after the last key.
class Curve {
public:
    Curve() = default;
    explicit Curve(std::vector<Keyframe> keys);

    static Curve Constant(float value);
    // A straight line from (t0, v0) to (t1, v1), flat outside.
    static Curve Linear(float t0, float v0, float t1, float v1);

    // The value at time `t` (the curve's own unit: seconds for clips, 0..1 for blends);
    // 0 for a curve without keys.
    float Evaluate(float t) const;
    const std::vector<Keyframe>& Keys() const { return _keys; }
    std::vector<Keyframe>& Keys() { return _keys; }
    // Sorts keys by time; call after editing Keys().
    void Sort();

private:
    std::vector<Keyframe> _keys;
};

} // namespace engine
