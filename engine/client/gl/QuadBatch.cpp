#include "engine/client/gl/QuadBatch.h"

#include "engine/client/gl/DrawCounter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

namespace engine::gl {

namespace {

const char* const VERTEX_SHADER = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aArc;
layout(location = 5) in float aSlot;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
flat out vec2 vArc;
flat out float vSlot;
void main() {
    vSlot = aSlot;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
    vUv = aUv;
    vColor = vec4(aColor.rgb * aColor.a, aColor.a);
    vLocal = aLocal;
    vArc = aArc;
}
)";

// Textures hold premultiplied alpha, and so does the output (blend: one, one minus source
// alpha). The arc test keeps the sector from vArc.x clockwise through vArc.y degrees,
// measured from the top of the quad. A software renderer runs every branch of a shader for
// every pixel, so each draw uses the variant made for what it holds: TEXTURES lookups and
// the arc test only with ARC.
const char* const FRAGMENT_SHADER = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture0;
uniform sampler2D uTexture1;
uniform sampler2D uTexture2;
uniform sampler2D uTexture3;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec2 vArc;
flat in float vSlot;
out vec4 fragColor;
void main() {
#ifdef ARC
    if (vArc.y < 360.0) {
        vec2 p = vLocal - vec2(0.5);
        float angle = degrees(atan(p.x, p.y));
        if (mod(angle - vArc.x + 720.0, 360.0) > vArc.y) discard;
    }
#endif
    vec4 t = texture(uTexture0, vUv);
#if TEXTURES > 1
    if (vSlot > 0.5) t = texture(uTexture1, vUv);
#endif
#if TEXTURES > 2
    if (vSlot > 1.5) t = texture(uTexture2, vUv);
#endif
#if TEXTURES > 3
    if (vSlot > 2.5) t = texture(uTexture3, vUv);
#endif
    fragColor = t * vColor;
}
)";

void Attribute(GLuint slot, GLint components, GLenum type, GLboolean normalized, size_t offset)
{
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, components, type, normalized, sizeof(BatchVertex),
                          reinterpret_cast<const void*>(offset));
}

// The texture units of the batch's textures: unit 1 is left to the world's shadow map.
constexpr GLint UNITS[QuadBatch::TEXTURES] = {0, 2, 3, 4};

} // namespace

QuadBatch::QuadBatch()
{
    for (int textures = 1; textures <= TEXTURES; ++textures) {
        for (const bool arc : {false, true}) {
            const std::string defines =
                "#define TEXTURES " + std::to_string(textures) + "\n" + (arc ? "#define ARC 1\n" : "");
            Variant& v = _variants[VariantIndex(textures, arc)];
            v.Program = std::make_unique<ShaderProgram>("sprite", VERTEX_SHADER, FRAGMENT_SHADER, defines);
            v.ViewProjection = v.Program->Uniform("uViewProjection");
            v.Program->Use();
            for (int i = 0; i < TEXTURES; ++i) {
                const std::string name = "uTexture" + std::to_string(i);
                glUniform1i(v.Program->Uniform(name.c_str()), UNITS[i]);
            }
        }
    }
    _vertices.reserve(MAX_QUADS * 4);

    // Quads share one index pattern, made once: 0 1 2, 0 2 3 for each.
    std::vector<uint16_t> indices;
    indices.reserve(MAX_QUADS * 6);
    for (size_t q = 0; q < MAX_QUADS; ++q) {
        const auto base = static_cast<uint16_t>(q * 4);
        for (uint16_t k : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<uint16_t>(base + k));
    }
    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(),
                 GL_STATIC_DRAW);
    Attribute(0, 3, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Position));
    Attribute(1, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Uv));
    Attribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, offsetof(BatchVertex, Color));
    Attribute(3, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Local));
    Attribute(4, 2, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Arc));
    Attribute(5, 1, GL_FLOAT, GL_FALSE, offsetof(BatchVertex, Slot));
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
    const auto pack = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    out[0] = pack(c.r);
    out[1] = pack(c.g);
    out[2] = pack(c.b);
    out[3] = pack(c.a);
}

void QuadBatch::Begin(const Mat4& viewProjection, int textures)
{
    Flush();
    _limit = std::clamp(textures, 1, TEXTURES);
    // What stays bound from before counts against the new limit.
    if (_boundCount > _limit) {
        _bound[0] = _bound[_slot];
        _boundCount = 1;
        _slot = 0;
    }
    _matrix = viewProjection;
    ++_matrixVersion;
}

void QuadBatch::SetTexture(GLuint texture, GLuint sampler)
{
    for (int i = 0; i < _boundCount; ++i) {
        if (_bound[i].Texture == texture && _bound[i].Sampler == sampler) {
            _slot = i;
            return;
        }
    }
    if (_boundCount == _limit) {
        Flush();
        _boundCount = 0;
    }
    _bound[_boundCount] = {texture, sampler};
    _slot = _boundCount++;
}

void QuadBatch::Add(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d)
{
    if (_vertices.size() + 4 > MAX_QUADS * 4) Flush();
    const auto slot = static_cast<float>(_slot);
    for (const BatchVertex* v : {&a, &b, &c, &d}) {
        _vertices.push_back(*v);
        _vertices.back().Slot = slot;
        if (v->Arc[1] < FULL_ARC) _arcs = true;
    }
}

void QuadBatch::Flush()
{
    if (_vertices.empty()) return;
    Variant& v = _variants[VariantIndex(std::max(_boundCount, 1), _arcs)];
    v.Program->Use();
    if (v.MatrixVersion != _matrixVersion) {
        glUniformMatrix4fv(v.ViewProjection, 1, GL_FALSE, &_matrix.m[0][0]);
        v.MatrixVersion = _matrixVersion;
    }
    for (int i = 0; i < _boundCount; ++i) {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(UNITS[i]));
        glBindTexture(GL_TEXTURE_2D, _bound[i].Texture);
        glBindSampler(static_cast<GLuint>(UNITS[i]), _bound[i].Sampler);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // New storage for every draw, so the driver need not wait for the previous one to finish.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_vertices.size() * sizeof(BatchVertex)), _vertices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(_vertices.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
    ++_drawCalls;
    DrawCounter::Add(_vertices.size() / 2);
    _vertices.clear();
    _arcs = false;
    // The texture in use stays bound for what comes next; the others are free again.
    if (_boundCount > 0) {
        _bound[0] = _bound[_slot];
        _boundCount = 1;
        _slot = 0;
    }
}

} // namespace engine::gl
