/*
 * Gathers coloured, textured quads in CPU memory and draws them in order with one indexed call per
 * batch. Add appends four corners; Flush uploads and draws them. Begin, SetTexture and a full
 * batch flush first, because pending quads must be drawn with the matrix and texture they were
 * added under. The last quads of a frame need an explicit Flush, as the destructor draws nothing.
 */
#include "engine/render/gl/QuadBatch.h"

#include "engine/render/gl/DrawCounter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine::gl {

namespace {

// Colour is premultiplied here to match the textures. vArc is flat, so each triangle takes it from
// its last vertex (c or d of the quad); corners should therefore carry the same Arc.
const char* const VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aArc;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vArc;
void main() {
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vLocal = aLocal;
    vArc = aArc;
}
)";

// Textures hold premultiplied alpha, and so does the output (blend: one, one minus source
// alpha). The arc test keeps the sector from vArc.x clockwise through vArc.y degrees,
// measured from the top of the quad.
const char* const FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vArc;
out vec4 fragColor;
void main() {
    if (vArc.y < 360.0) {
        vec2 p = vLocal - vec2(0.5);
        float angle = degrees(atan(p.x, p.y));
        if (mod(angle - vArc.x + 720.0, 360.0) > vArc.y) discard;
    }
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// Records the buffer now bound to GL_ARRAY_BUFFER in the bound vertex array, so both must be bound
// before the call. With a buffer bound, the pointer argument is a byte offset into it.
void Attribute(GLuint slot, GLint components, GLenum type, GLboolean normalized, size_t offset)
{
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, type, normalized, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
}

} // namespace

QuadBatch::QuadBatch() : _program("sprite", VERTEX_SHADER, FRAGMENT_SHADER)
{
    _viewProjection = _program.Uniform("uViewProjection");
    _program.Use();
    // Unit 0 is the one Flush binds the texture and sampler to.
    glUniform1i(_program.Uniform("uTexture"), 0);
    _vertices.reserve(MAX_QUADS * 4);

    // Quads share one index pattern, made once: 0 1 2, 0 2 3 for each.
    std::vector<uint16_t> indices;
    indices.reserve(MAX_QUADS * 6);
    for (size_t q = 0; q < MAX_QUADS; ++q) {
        // The highest index is 8192 * 4 - 1 = 32767, which fits 16 bits; raising MAX_QUADS above
        // 16384 would wrap it. Quad 1 gets 4 5 6, 4 6 7.
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array remembers this binding, so Flush need not bind the index buffer again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Position));
    Attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Uv));
    // Normalized: byte 255 reaches the shader as 1.0.
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(BatchVertex, Color));
    Attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Local));
    Attribute(4, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Arc));
    glBindVertexArray(0);
}

QuadBatch::~QuadBatch()
{
    glDeleteBuffers(1, &_indexBuffer);
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteVertexArrays(1, &_vao);
}

void QuadBatch::PackColor(const Rgba& c, uint8_t out[4])
{
    // Clamping first keeps out-of-range colours from wrapping in the byte: 1.2 gives 255, and 0.5
    // gives 127.5, rounded to 128.
    const auto pack = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    out[0] = pack(c.r);
    out[1] = pack(c.g);
    out[2] = pack(c.b);
    out[3] = pack(c.a);
}

void QuadBatch::Begin(const Mat4& viewProjection)
{
    Flush();
    _program.Use();
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, &viewProjection.m[0][0]);
}

void QuadBatch::SetTexture(GLuint texture, GLuint sampler)
{
    if (texture == _texture && sampler == _sampler) return;
    Flush();
    _texture = texture;
    _sampler = sampler;
}

void QuadBatch::Add(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d)
{
    // At 32768 pending vertices the batch is drawn and this quad starts the next one, so the index
    // buffer is never overrun.
    if (_vertices.size() + 4 > MAX_QUADS * 4) Flush();
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _vertices.push_back(d);
}

void QuadBatch::Flush()
{
    if (_vertices.empty()) return;
    _program.Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _texture);
    glBindSampler(0, _sampler);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // New storage for every draw, so the driver need not wait for the previous one to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(BatchVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    // Six indices per four vertices: 3 quads are 12 vertices and 18 indices.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    // Half the vertex count is the number of triangles, two per quad.
    DrawCounter::Add(_vertices.size() / 2);
    _vertices.clear();
}

} // namespace engine::gl
