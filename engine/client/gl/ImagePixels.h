#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine::gl {

// RGBA, 8 bits a channel, rows from the bottom up (OpenGL's order: texture coordinate v = 0
// is the picture's bottom edge).
struct ImagePixels {
    // Pixels across.
    int Width = 0;
    // Pixels up.
    int Height = 0;
    // Width * Height * 4 bytes, bottom row first.
    std::vector<uint8_t> Rgba;

    // The pixel at (x, y) from the bottom-left corner, as 0xRRGGBBAA.
    uint32_t At(int x, int y) const;
};

} // namespace engine::gl
