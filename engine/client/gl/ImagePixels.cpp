/*
 * Packs one pixel of a bottom-up image into a 32-bit value, red in the top byte; coordinates
 * outside the picture give 0, transparent black.
 */
#include "engine/client/gl/ImagePixels.h"

namespace engine::gl {

uint32_t ImagePixels::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(Width) + static_cast<size_t>(x)) * 4;
    return static_cast<uint32_t>(Rgba[i]) << 24 | static_cast<uint32_t>(Rgba[i + 1]) << 16 |
           static_cast<uint32_t>(Rgba[i + 2]) << 8 | static_cast<uint32_t>(Rgba[i + 3]);
}

} // namespace engine::gl
