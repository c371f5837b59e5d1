/*
 * Three 32-bit ints with exact equality and no arithmetic of their own; a default-constructed one
 * is all zeros.
 */
#pragma once

#include <cstdint>

namespace engine {

struct Vec3i {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;

    constexpr Vec3i() = default;
    constexpr Vec3i(int32_t x_, int32_t y_, int32_t z_) : x(x_), y(y_), z(z_) {}

    constexpr bool operator==(const Vec3i& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const Vec3i& o) const { return !(*this == o); }
};

} // namespace engine
