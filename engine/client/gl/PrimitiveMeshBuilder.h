#pragma once

#include "engine/client/gl/MeshGeometry.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// The built-in shapes, made in code with normals and texture coordinates, centred on the
// origin: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder 1 wide and
// 2 tall along Y (the capsule collider's default size), a cone 1 wide and 1 tall with its
// tip up, and a 1 x 1 quad in the XY plane facing -Z (towards a camera behind it).
// Curved shapes come in LEVELS levels of detail, 0 the finest.
class PrimitiveMeshBuilder {
public:
    static constexpr int LEVELS = 4;

    // The shape's triangles with smooth normals computed, at a level of detail (0 the finest);
    // empty for None.
    static MeshGeometry Build(PrimitiveMesh primitive, int level = 0);
    // Whether the shape has coarser levels at all (a cube or a quad has one).
    static bool IsCurved(PrimitiveMesh primitive)
    {
        return primitive != PrimitiveMesh::Cube && primitive != PrimitiveMesh::Quad && primitive != PrimitiveMesh::None;
    }

private:
    static MeshGeometry Cube();
    static MeshGeometry Sphere(int segments);
    static MeshGeometry Capsule(int segments);
    static MeshGeometry Cylinder(int segments);
    static MeshGeometry Cone(int segments);
    static MeshGeometry Quad();
};

} // namespace engine::gl
