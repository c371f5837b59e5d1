/*
 * Turns CPU geometry into GPU buffers and draws many copies of it in one call. The constructor
 * measures a bounding sphere, uploads vertices and indices, and records the per-vertex layout in
 * the vertex array. The instance slots are only enabled there; their pointers are set by each
 * DrawInstances call, because the matrix buffer belongs to the caller.
 */
#include "engine/client/gl/GpuMesh.h"

#include "engine/client/gl/DrawCounter.h"

#include <algorithm>
#include <cstddef>

namespace engine::gl {

namespace {

void Attribute(GLuint slot, GLint components, size_t offset)
{
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<const void*>(offset));
}

Vec3 PositionOf(const MeshVertex& v) { return {v.Position[0], v.Position[1], v.Position[2]}; }

} // namespace

GpuMesh::GpuMesh(const MeshGeometry& geometry) : _indexCount(static_cast<GLsizei>(geometry.Indices.size()))
{
    if (!geometry.Vertices.empty()) {
        // The centre is the middle of the bounding box and the radius the farthest vertex from it:
        // two vertices at x = 0 and x = 4 give centre 2, radius 2. An empty mesh keeps radius 0.
        Vec3 low = PositionOf(geometry.Vertices.front()), high = low;
        for (const MeshVertex& v : geometry.Vertices) {
            low = Vec3::Min(low, PositionOf(v));
            high = Vec3::Max(high, PositionOf(v));
        }
        _boundsCentre = (low + high) * 0.5f;
        for (const MeshVertex& v : geometry.Vertices)
            _boundsRadius = std::max(_boundsRadius, (PositionOf(v) - _boundsCentre).Magnitude());
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertices);
    glBindBuffer(GL_ARRAY_BUFFER, _vertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.Vertices.size() * sizeof(MeshVertex)),
                 geometry.Vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &_indices);
    // The vertex array remembers this binding, so it must be bound here; DrawInstances then need
    // not bind the indices again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.Indices.size() * sizeof(uint32_t)),
                 geometry.Indices.data(), GL_STATIC_DRAW);
    // Each pointer captures the buffer bound to GL_ARRAY_BUFFER, so _vertices must still be bound.
    Attribute(0, 3, offsetof(MeshVertex, Position));
    Attribute(1, 3, offsetof(MeshVertex, Normal));
    Attribute(2, 2, offsetof(MeshVertex, Uv));
    Attribute(3, 3, offsetof(MeshVertex, SmoothNormal));
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(INSTANCE_SLOT + column);
        glVertexAttribDivisor(INSTANCE_SLOT + column, 1);
    }
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh()
{
    glDeleteBuffers(1, &_indices);
    glDeleteBuffers(1, &_vertices);
    glDeleteVertexArrays(1, &_vao);
}

void GpuMesh::DrawInstances(GLuint matrices, size_t first, GLsizei count) const
{
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, matrices);
    constexpr size_t COLUMN_BYTES = 4 * sizeof(float);
    for (GLuint column = 0; column < 4; ++column) {
        // The start is moved by offsetting the pointers: first = 2, column = 1 gives (2 * 4 + 1) *
        // 16 = byte 144.
        const size_t offset = (first * 4 + column) * COLUMN_BYTES;
        glVertexAttribPointer(INSTANCE_SLOT + column, 4, GL_FLOAT, GL_FALSE, 4 * COLUMN_BYTES,
                              reinterpret_cast<const void*>(offset));
    }
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, count);
    DrawCounter::Add(static_cast<uint64_t>(_indexCount / 3) * static_cast<uint64_t>(count));
}

} // namespace engine::gl
