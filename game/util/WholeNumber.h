#pragma once

#include <cmath>
#include <cstdint>

namespace game {

// A float truncated toward zero into an int32, as the game shows whole numbers (a hit of
// 12.7 shows 12). Values beyond the range saturate and NaN gives 0, where a plain cast would
// be undefined.
inline int32_t TruncateToInt(float v)
{
    if (std::isnan(v)) return 0;
    if (v >= 2147483648.0f) return INT32_MAX;
    if (v <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(v);
}

} // namespace game
