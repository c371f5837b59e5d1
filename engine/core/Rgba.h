#pragma once

namespace engine {

// A colour of four floats in [0, 1].
struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Opacity: 0 transparent, 1 opaque. A default Rgba is transparent black.
    float a = 0.0f;

    constexpr Rgba() = default;
    // Opaque unless `a_` says otherwise; values are not clamped.
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Rgba White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Rgba Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Transparent black.
    static constexpr Rgba Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    constexpr bool operator!=(const Rgba& o) const { return !(*this == o); }
};

} // namespace engine
