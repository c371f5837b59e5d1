#pragma once

#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

// One vertex of a static mesh. SmoothNormal is the average normal of every vertex at the
// same place: the outline pass pushes the shell out along it, so hard edges (a cube's
// corners) stay closed.
struct MeshVertex {
    // Metres, in the mesh's own space.
    float Position[3];
    // The vertex normal, in the mesh's own space.
    float Normal[3];
    // Texture coordinates, v = 0 at the picture's bottom.
    float Uv[2];
    // Filled by ComputeSmoothNormals; the plain normal until then.
    float SmoothNormal[3];
};

// Triangles on the CPU, in the engine's left-handed space, before they go to the GPU.
// Front faces wind counter-clockwise on screen. In a left-handed space that means the
// plain cross product (b - a) x (c - a) of a front face points into the surface.
class MeshGeometry {
public:
    // The vertices, indexed by Indices.
    std::vector<MeshVertex> Vertices;
    // Three per triangle, front faces counter-clockwise on screen.
    std::vector<uint32_t> Indices;

    // Appends a vertex (its smooth normal the normal until ComputeSmoothNormals); returns its index.
    uint32_t AddVertex(const Vec3& position, const Vec3& normal, const Vec2& uv);
    // A triangle facing the way its vertex normals point, whatever order the corners
    // come in: generated shapes need not track winding by hand.
    void AddFacingTriangle(uint32_t a, uint32_t b, uint32_t c);
    // Two facing triangles, a-b-c and a-c-d, for corners in order around the quad.
    void AddFacingQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // Adds the vertices and triangles of `other`, its indices shifted past ours.
    void Append(const MeshGeometry& other);
    // Fills SmoothNormal from the normals of all vertices sharing a position.
    void ComputeSmoothNormals();
    // No triangles.
    bool Empty() const { return Indices.empty(); }
};

} // namespace engine::gl
