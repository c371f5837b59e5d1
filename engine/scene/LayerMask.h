#pragma once

#include "engine/reflect/BitNames.h"

#include <cstdint>

namespace engine {

// A set of layers, one bit per layer; authored files write it as a list of layer names.
// Every scene object is on one of the 32 layers; physics says which layers meet.
struct LayerMask {
    // Bit n set: layer n is in the set. 0 is no layer.
    uint32_t Value = 0;
    // False for a layer outside 0 to 31.
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (Value >> layer) & 1u; }
    bool operator==(const LayerMask&) const = default;

    // The layers' names, set from assets/physics.json (Layers keeps them); unnamed layers
    // have empty names.
    static BitNames& Names();
};

} // namespace engine
