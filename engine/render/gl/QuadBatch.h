#pragma once

#include "engine/core/Mat4.h"
#include "engine/core/Rgba.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/ShaderProgram.h"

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
    float Slot = 0.0f; // which of the draw's textures; QuadBatch::Add fills it in
};

// Textured, tinted quads streamed to the GPU in as few draws as the textures allow: sprites,
// particles, lines, text and the whole UI. Quads are drawn in the order they are added; one
// draw takes up to TEXTURES textures (each quad says which), so health bars, numbers and
// icons far to near need not draw one by one. A fifth texture or a change of matrix draws
// what is pending first.
class QuadBatch {
public:
    static constexpr size_t MAX_QUADS = 8192;
    static constexpr float FULL_ARC = 360.0f;
    static constexpr int TEXTURES = 4;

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
    struct Bound {
        GLuint Texture = 0;
        GLuint Sampler = 0;
    };
    Bound _bound[TEXTURES];
    int _boundCount = 0; // textures the pending quads use
    int _slot = 0;       // the one the next quads use
    std::vector<BatchVertex> _vertices;
    int _drawCalls = 0;
};

} // namespace engine::gl
