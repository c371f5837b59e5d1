#pragma once

#include <cstdint>

namespace engine::gl {

// The draw calls and triangles sent to the GPU since the last reset: what a frame costs the
// device, counted where the draws are issued.
struct DrawCounter {
    static inline uint64_t Calls = 0;
    static inline uint64_t Triangles = 0;

    static void Add(uint64_t triangles)
    {
        ++Calls;
        Triangles += triangles;
    }
    static void Reset()
    {
        Calls = 0;
        Triangles = 0;
    }
};

} // namespace engine::gl
