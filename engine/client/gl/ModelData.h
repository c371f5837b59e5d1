#pragma once

#include "engine/client/gl/ImagePixels.h"
#include "engine/client/gl/MeshGeometry.h"
#include "engine/core/Rgba.h"

#include <vector>

namespace engine::gl {

// A static model on the CPU: its parts (one per mesh primitive, with node placements baked
// into the vertices, already in the engine's left-handed space) and its pictures.
struct ModelData {
    struct Part {
        // The part's triangles, placed and in the engine's space.
        MeshGeometry Geometry;
        // The glTF material's base colour factor, components 0 to 1.
        Rgba BaseColor = Rgba::White();
        int Picture = -1; // index into Pictures, -1 for none
        // Drawn without back-face culling.
        bool DoubleSided = false;
        bool Blend = false; // alpha-blended, drawn with the transparent things
    };

    // One per mesh primitive, in the file's order.
    std::vector<Part> Parts;
    std::vector<ImagePixels> Pictures; // premultiplied; an empty one failed to decode
};

} // namespace engine::gl
