#pragma once

#include "engine/client/gl/DrawList.h"
#include "engine/client/gl/MeshCache.h"
#include "engine/client/gl/ShaderProgram.h"
#include "engine/core/Mat4.h"
#include "engine/core/Rgba.h"
#include "engine/client/gl/TextLayout.h"

#include <cstdint>
#include <vector>

namespace engine {
class LineRenderer;
class ParticleEmitter;
class SpriteRenderer;
class WorldText;
} // namespace engine

namespace engine::gl {

class QuadBatch;
class TextCache;
class TextureCache;
struct BatchVertex;

// The 3D part of a frame, seen from the main camera:
//   1. opaque meshes (depth written; back faces culled unless a part is double-sided), sorted
//      by shape and material so that each run of equal ones is one instanced draw,
//   2. outline marks: the outlined meshes into the stencil buffer,
//   3. outline shells: the outlined meshes pushed out along their smoothed normals by the
//      outline's width in pixels, drawn only where the stencil is unmarked,
//   4. everything transparent, far to near: transparent meshes, sprites (RadialArc ones cut
//      to their arc), lines, particles and world texts, with premultiplied alpha blending.
// Standard surfaces are lit by the scene's light (Lambert) plus its ambient colour.
class WorldPass {
public:
    // Compiles its shaders (std::runtime_error when one does not compile); the caches and batch
    // must outlive it. Needs a current context.
    WorldPass(TextureCache& textures, MeshCache& meshes, QuadBatch& batch, TextCache& text);
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    // Draws the list's world for a `width` x `height` drawable (pixels); nothing without a main camera.
    void Draw(const DrawList& list, int width, int height);

private:
    struct MeshDraw {
        const DrawList::MeshItem* Item;
        const MeshCache::Part* Part;
        uint32_t Instance = 0; // its matrix in the frame's instance buffer
    };
    enum class Kind : uint8_t { Mesh, Sprite, Line, Emitter, Text };
    struct Sorted {
        float Depth;
        Kind What;
        uint32_t Index;
    };

    void SetCamera(const Camera& camera);
    void SetLight(const Light* sun);
    void Resolve(const DrawList& list);
    void UploadInstances();
    void DrawOpaque();
    void SetSurface(const MeshDraw& draw);
    void DrawMesh(const MeshDraw& draw, GLsizei instances);
    void DrawOutlines(int width, int height);
    void DrawTransparent(const DrawList& list);
    void AddSprite(const SpriteRenderer& sprite);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleEmitter& emitter);
    void AddWorldText(const WorldText& text);
    // The shift in the world that slides a text anchored in view wholly onto the screen;
    // `pixelsAcross` and `pixelsUp` are screen pixels per unit of the layout.
    Vec3 KeepOnScreen(const TextLayout& layout, const Vec3& origin, float pixelsAcross, float pixelsUp) const;
    float DepthOf(const Vec3& world) const { return Vec3::Dot(world - _cameraPosition, _cameraForward); }
    void AddQuad(const Vec3 corners[4], const Rgba& color, const float uv[4], float arcStart, float arcSweep);

    TextureCache& _textures;
    MeshCache& _meshes;
    QuadBatch& _batch;
    TextCache& _text;

    ShaderProgram _meshProgram;
    struct {
        GLint ViewProjection, UvTransform, Color, Lit, ToLight, LightColor, Ambient, Arc;
    } _mesh{};
    ShaderProgram _outlineProgram;
    struct {
        GLint ViewProjection, PixelToClip, Width, Color;
    } _outline{};
    GLuint _instanceBuffer = 0;
    std::vector<Mat4> _instances;

    Mat4 _viewProjection;
    Vec3 _cameraPosition, _cameraRight, _cameraUp, _cameraForward;
    float _tanHalfFov = 1.0f;
    int _width = 1, _height = 1;
    std::vector<MeshDraw> _opaque;
    std::vector<MeshDraw> _transparent;
    std::vector<MeshDraw> _outlined;
    std::vector<Sorted> _sorted;
};

} // namespace engine::gl
