#pragma once

#include "engine/client/gl/GlApi.h"
#include "engine/client/gl/ShaderProgram.h"
#include "engine/core/Mat4.h"
#include "engine/core/Rgba.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::gl {

// One corner of a batched quad. Local runs 0..1 across the quad (for arcs); Arc is the
// visible sector in degrees, clockwise from the quad's top: start and sweep (a sweep of 360
// or more shows the whole quad).
struct BatchVertex {
    // In the space the view-projection of Begin expects: world metres or UI pixels.
    float Position[3];
    // Texture coordinates, 0 to 1 across the texture.
    float Uv[2];
    uint8_t Color[4]; // straight alpha; the shader premultiplies
    // 0 to 1 across the quad, for the arc test.
    float Local[2];
    // Start and sweep of the visible sector, degrees clockwise from the top.
    float Arc[2];
    float Slot = 0.0f; // which of the draw's textures; QuadBatch::Add fills it in
};

// Textured, tinted quads streamed to the GPU in as few draws as the textures allow: sprites,
// particles, lines, text and the whole UI. Quads are drawn in the order they are added; one
// draw takes up to TEXTURES textures (each quad says which), so health bars, numbers and
// icons far to near need not draw one by one; the UI, whose quads are large, asks for one. A fifth texture or a change of matrix draws
// what is pending first.
class QuadBatch {
public:
    // Quads held before the batch draws them anyway.
    static constexpr size_t MAX_QUADS = 8192;
    // A sweep that shows the whole quad.
    static constexpr float FULL_ARC = 360.0f;
    static constexpr int TEXTURES = 4;

    // Compiles its shader and makes its buffers; needs a current context (std::runtime_error
    // when the shader does not compile).
    QuadBatch();
    ~QuadBatch();
    QuadBatch(const QuadBatch&) = delete;
    QuadBatch& operator=(const QuadBatch&) = delete;

    // Starts drawing with a view-projection matrix (drawing what is pending first), each
    // draw taking up to `textures` textures: fewer make more draws, but each pixel looks up
    // only as many (a software renderer reads every texture a shader may choose).
    void Begin(const Mat4& viewProjection, int textures = TEXTURES);
    // The texture and sampler for the quads added next; a change draws what is pending first.
    void SetTexture(GLuint texture, GLuint sampler);
    // Corners a, b, c, d in order around the quad.
    void Add(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
    // Draws what is pending, in one call; nothing when empty.
    void Flush();

    // Draw calls made since ResetCounters.
    int DrawCalls() const { return _drawCalls; }
    // Starts counting draw calls again (once per frame).
    void ResetCounters() { _drawCalls = 0; }

    // Each component clamped to [0, 1] and rounded to 0..255.
    static void PackColor(const Rgba& color, uint8_t out[4]);

private:
    // The shader made for a draw of `textures` textures, with or without arcs.
    struct Variant {
        std::unique_ptr<ShaderProgram> Program;
        GLint ViewProjection = -1;
        uint32_t MatrixVersion = 0; // the matrix it was last given, 0 for none
    };
    static constexpr int VariantIndex(int textures, bool arc) { return (textures - 1) * 2 + (arc ? 1 : 0); }

    Variant _variants[TEXTURES * 2];
    Mat4 _matrix;
    uint32_t _matrixVersion = 0;
    bool _arcs = false; // a pending quad is cut to an arc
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
    int _limit = TEXTURES; // textures a draw may take, from Begin
    std::vector<BatchVertex> _vertices;
    int _drawCalls = 0;
};

} // namespace engine::gl
