#pragma once

#include "engine/client/gl/GlApi.h"
#include "engine/client/gl/MeshGeometry.h"

namespace engine::gl {

// A static mesh on the GPU: one vertex array with its buffers. Attribute slots: 0 position,
// 1 normal, 2 texture coordinates, 3 smoothed normal (for the outline shell), and 4 to 7
// the model matrix of each instance (its four columns), read from a buffer of matrices.
class GpuMesh {
public:
    // The first of the four attribute slots of the instance matrix.
    static constexpr GLuint INSTANCE_SLOT = 4;

    // Uploads `geometry`; needs a current context, and the mesh must go before it.
    explicit GpuMesh(const MeshGeometry& geometry);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    // Draws `count` copies placed by the matrices from index `first` of `matrices` (a
    // buffer of column-major 4 x 4 float matrices). One call draws a whole tiled floor.
    void DrawInstances(GLuint matrices, size_t first, GLsizei count) const;
    // Indices drawn per instance (three per triangle).
    GLsizei IndexCount() const { return _indexCount; }
    // A sphere around every vertex, in the mesh's own space: what culling tests.
    const Vec3& BoundsCentre() const { return _boundsCentre; }
    float BoundsRadius() const { return _boundsRadius; }

private:
    GLuint _vao = 0;
    GLuint _vertices = 0;
    GLuint _indices = 0;
    GLsizei _indexCount = 0;
    Vec3 _boundsCentre;
    float _boundsRadius = 0.0f;
};

} // namespace engine::gl
