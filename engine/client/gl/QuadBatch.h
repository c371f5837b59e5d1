#pragma once

#include "engine/client/gl/GlApi.h"
#include "engine/client/gl/ShaderProgram.h"
#include "engine/core/Mat4.h"
#include "engine/core/Rgba.h"

#include <cstdint>
#include <vector>

namespace engine::gl {

// One corner of a batched quad. Local runs 0..1 across the quad (for arcs); Arc is the
// visible sector in degrees, clockwise from the quad's top: start and sweep (a sweep of 360
// or more shows the whole quad).
struct BatchVertex {
    float Position[3];
    float Uv[2];
    uint8_t Color[4]; // straight alpha; the shader premultiplies
    float Local[2];
    float Arc[2];
};

// Textured, tinted quads streamed to the GPU in as few draws as the textures allow: sprites,
// particles, lines, text and the whole UI. Quads are drawn in the order they are added; a
// change of texture or matrix draws what is pending first.
class QuadBatch {
public:
    static constexpr size_t MAX_QUADS = 8192;
    static constexpr float FULL_ARC = 360.0f;

    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts drawing with a view-projection matrix (drawing what is pending first).
    void Begin(const Mat4& viewProjection);
    void SetTexture(GLuint texture, GLuint sampler);
    // Corners a, b, c, d in order around the quad.
    void Add(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    void Flush();

    int DrawCalls() const { return _drawCalls; }
    void ResetCounters() { _drawCalls = 0; }

    static void PackColor(const Rgba& color, uint8_t out[4]);

private:
    ShaderProgram _program;
    GLint _viewProjection = -1;
    GLuint _vao = 0;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    GLuint _texture = 0;
    GLuint _sampler = 0;
    std::vector<BatchVertex> _vertices;
    int _drawCalls = 0;
};

} // namespace engine::gl
