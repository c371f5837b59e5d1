#pragma once

#include "engine/client/gl/MeshGeometry.h"
#include "engine/render/Mesh.h"

namespace engine::gl {

// The built-in shapes, made in code with normals and texture coordinates, centred on the
// origin: a cube of side 1, a sphere of diameter 1, a capsule and a cylinder 1 wide and
// 2 tall along Y (the capsule collider's default size), a cone 1 wide and 1 tall with its
// tip up, and a 1 x 1 quad in the XY plane facing -Z (towards a camera behind it).
class PrimitiveMeshBuilder {
public:
    // The shape's triangles with smooth normals computed; empty for None.
    static MeshGeometry Build(PrimitiveMesh primitive);

private:
    static MeshGeometry Cube();
    static MeshGeometry Sphere();
    static MeshGeometry Capsule();
    static MeshGeometry Cylinder();
    static MeshGeometry Cone();
    static MeshGeometry Quad();
};

} // namespace engine::gl
