#pragma once

#include "engine/client/gl/DrawList.h"
#include "engine/client/gl/MeshCache.h"
#include "engine/client/gl/ShaderProgram.h"
#include "engine/core/Mat4.h"
#include "engine/core/Rgba.h"
#include "engine/client/gl/TextLayout.h"
#include "engine/render/ViewFrustum.h"
#include "engine/client/gl/ShadowMap.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
class ParticleEmitter;
class SpriteRenderer;
class WorldText;
} // namespace engine

namespace engine::gl {

class PassTimer;
class QuadBatch;
class TextCache;
class TextureCache;
struct BatchVertex;

// The 3D part of a frame, seen from the main camera. Meshes, sprites and particles outside
// the view are left out, and the curved built-in shapes come at the level of detail their
// size on screen asks for.
//   1. opaque meshes (depth written; back faces culled unless a part is double-sided), sorted
//      by shape and material so that each run of equal ones is one instanced draw, the runs
//      near to far so that hidden pixels fail the depth test before they are shaded,
//   2. outline marks: the outlined meshes into the stencil buffer (instanced like 1),
//   3. outline shells: the outlined meshes pushed out along their smoothed normals by the
//      outline's width in pixels, drawn only where the stencil is unmarked,
//   4. everything transparent, far to near: transparent meshes (a run of equal ones in that
//      order is one instanced draw), sprites (RadialArc ones cut to their arc), lines,
//      particles and world texts, with premultiplied alpha blending.
// Before them the casters' depth goes into the light's shadow map. The sea, if the scene has
// one, is drawn after the opaque meshes, and then, with a horizon colour, the camera's sky
// gradient at the far plane, where nothing else is (without one the clear colour is the sky). Standard surfaces are lit by the scene's light (Lambert, cut by
// the shadows) plus its ambient colour, stronger on faces turned to the sky.
class WorldPass {
public:
    // Compiles its shaders (std::runtime_error when one does not compile); the caches and batch
    // must outlive it. Needs a current context.
    WorldPass(TextureCache& textures, MeshCache& meshes, QuadBatch& batch, TextCache& text);
    ~WorldPass();
    WorldPass(const WorldPass&) = delete;
    WorldPass& operator=(const WorldPass&) = delete;

    // Draws the list's world for a `width` x `height` drawable (pixels); nothing without a main camera.
    // `timer` books each pass's time when it is on.
    void Draw(const DrawList& list, int width, int height, PassTimer& timer);

private:
    struct MeshDraw {
        const DrawList::MeshItem* Item;
        const MeshCache::Part* Part;
        uint32_t Instance = 0; // its matrix in the frame's instance buffer
        float Depth = 0.0f;    // opaque ones: the far side of its bounds along the view
    };
    // Opaque draws First to End (one shape, one surface), Depth the nearest of them.
    struct Run {
        float Depth;
        uint32_t First, End;
    };
    enum class Kind : uint8_t { Mesh, Sprite, Line, Emitter, Text };
    struct Sorted {
        float Depth;
        Kind What;
        uint32_t Index;
    };

    void SetCamera(const Camera& camera, int height);
    void SetLight(const Light* sun);
    void FitShadows(const Light& sun);
    void Resolve(const DrawList& list, int height);
    void ResolveCasters(const DrawList& list);
    static void BoundsOf(const DrawList::MeshItem& item, const MeshCache::Model& model, Vec3& centre, float& radius);
    // Whether the shadow map must be drawn again this frame (its casters or view changed).
    bool ShadowMapDue();
    uint64_t CasterSignature() const;
    void DrawShadows(int width, int height);
    void DrawSky(const Camera& camera);
    void DrawSea(const DrawList& list);
    // True when the sea covers the whole background, so the sky would show nowhere.
    bool SeaHidesSky(const DrawList& list) const;
    // The radius on screen, in pixels, of a sphere in the world.
    float PixelsAt(const Vec3& centre, float radius) const;
    void SortOpaque();
    void UploadInstances(const DrawList& list);
    void DrawOpaque();
    void SetSurface(const MeshDraw& draw);
    void DrawMesh(const MeshDraw& draw, GLsizei instances);
    void DrawOutlines(int width, int height);
    void SortTransparent(const DrawList& list);
    void DrawTransparent(const DrawList& list);
    void AddSprite(const SpriteRenderer& sprite);
    void AddLine(const LineRenderer& line);
    void AddParticles(const ParticleEmitter& emitter);
    void AddWorldText(const WorldText& text);
    // Whether a point in front of the camera lies within the view's edges. A world text whose
    // anchor does not is left out whole, so no part of it peeks in at the screen's edge.
    bool InView(const Vec3& origin) const;
    // The shift in the world that slides a text anchored in view wholly onto the screen;
    // `pixelsAcross` and `pixelsUp` are screen pixels per unit of the layout.
    Vec3 KeepOnScreen(const TextLayout& layout, const Vec3& origin, float pixelsAcross, float pixelsUp) const;
    float DepthOf(const Vec3& world) const { return Vec3::Dot(world - _cameraPosition, _cameraForward); }
    void AddQuad(const Vec3 corners[4], const Rgba& color, const float uv[4], float arcStart, float arcSweep);

    TextureCache& _textures;
    MeshCache& _meshes;
    QuadBatch& _batch;
    TextCache& _text;

    // The surface shader, made with and without the arc cut, the shadow lookups and the texture.
    struct MeshVariant {
        std::unique_ptr<ShaderProgram> Program;
        struct {
            GLint ViewProjection, UvTransform, Color, Lit, ToLight, LightColor, Ambient, Arc, SkyShare, Shadow,
                ShadowMatrix, ShadowOffset;
        } U{};
    };
    static constexpr int MESH_VARIANTS = 8;
    static constexpr int MeshVariantIndex(bool arc, bool shadows, bool textured)
    {
        return (arc ? 4 : 0) + (shadows ? 2 : 0) + (textured ? 1 : 0);
    }
    MeshVariant _meshVariants[MESH_VARIANTS];
    bool _shadowsDrawn = false; // the shadow map is read this frame
    bool _shadowKept = false;   // the map holds casters drawn with _keptShadowMatrix
    uint64_t _shadowSignature = 0;
    Mat4 _keptShadowMatrix;
    float _keptShadowTexel = 0.0f;
    ShaderProgram _outlineProgram;
    struct {
        GLint ViewProjection, PixelToClip, Width, Color;
    } _outline{};
    ShaderProgram _depthProgram;
    GLint _depthViewProjection = -1;
    ShaderProgram _skyProgram;
    struct {
        GLint InverseViewProjection, Eye, Top, Horizon;
    } _sky{};
    ShaderProgram _seaProgram;
    struct {
        GLint ViewProjection, Eye, ToLight, LightColor, Ambient, Wave, Deep, Shallow, Glint, Horizon, Fade;
    } _sea{};
    GpuMesh _seaMesh;
    uint32_t _seaInstance = 0;
    Vec3 _seaCentre; // where this frame's sea grid lies
    GLuint _skyVao = 0;
    std::unique_ptr<ShadowMap> _shadowMap; // none where depth textures cannot be drawn into
    ViewFrustum _shadowFrustum;
    bool _shadowsOn = false;
    float _shadowStrength = 0.0f;
    float _softness = 1.0f;
    Vec3 _toLight, _lightColor, _ambient;
    static constexpr GLint SHADOW_UNIT = 1;

    GLuint _instanceBuffer = 0;
    GLsizeiptr _instanceBytes = 0;
    std::vector<Mat4> _instances;

    Mat4 _viewProjection;
    ViewFrustum _frustum;
    float _nearClip = 0.3f;
    float _farClip = 1000.0f;
    float _fieldOfView = 60.0f;
    float _aspect = 1.0f;
    float _pixelsPerUnitAtOne = 1.0f; // pixels one metre spans one metre in front of the camera
    Vec3 _cameraPosition, _cameraRight, _cameraUp, _cameraForward;
    float _tanHalfFov = 1.0f;
    int _width = 1, _height = 1;
    std::vector<MeshDraw> _opaque;
    std::vector<MeshDraw> _transparent;
    std::vector<MeshDraw> _outlined;
    std::vector<MeshDraw> _casters;
    std::vector<MeshDraw> _reordered; // the opaque or transparent meshes' storage while they are sorted
    std::vector<Run> _runs;
    std::vector<Sorted> _sorted;
};

} // namespace engine::gl
