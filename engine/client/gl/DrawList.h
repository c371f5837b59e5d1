#pragma once

#include "engine/core/Mat4.h"

#include <vector>

namespace engine {
class Camera;
class Canvas;
class GameObject;
class LineRenderer;
class Light;
class Material;
class Mesh;
class Outline;
class ParticleEmitter;
class SeaRenderer;
class Scene;
class SpriteRenderer;
class WorldText;
struct TypeInfo;
} // namespace engine

namespace engine::gl {

// What one frame draws, gathered by one walk over the scene tree in tree order: only objects
// active in the hierarchy and components that are enabled. The lists keep their capacity
// from frame to frame, so a steady scene gathers without allocating.
class DrawList {
public:
    struct MeshItem {
        // The renderer's mesh; never null in the list.
        const Mesh* Shape = nullptr;
        const Material* Surface = nullptr; // null: the default white lit surface
        // The object's local-to-world matrix as of the walk.
        Mat4 World;
        const Outline* Outlined = nullptr; // the nearest visible outline on it or an ancestor
        bool CastsShadow = true;
    };

    // The first active camera tagged "MainCamera", as Camera::Main() finds it.
    const Camera* MainCamera = nullptr;
    // The first enabled light in tree order, or null (lit surfaces then show their own colours).
    const Light* Sun = nullptr;
    // The first sea renderer, drawn round and under the board; null when there is none.
    const SeaRenderer* Sea = nullptr; // the first one
    // Mesh and skinned mesh renderers with a mesh, outside canvases, in tree order.
    std::vector<MeshItem> Meshes;
    // Sprite renderers outside canvases, in tree order; likewise the lists below.
    std::vector<const SpriteRenderer*> Sprites;
    // Line renderers, in tree order.
    std::vector<const LineRenderer*> Lines;
    // Particle emitters, in tree order.
    std::vector<const ParticleEmitter*> Emitters;
    // World texts, in tree order.
    std::vector<const WorldText*> Texts;
    // Every enabled canvas, by sorting order and then tree order. Each draws its own tree,
    // down to (not into) canvases nested in it, which take their own turn.
    std::vector<const Canvas*> Canvases;

    // Empty; looks up the component types it matches once.
    DrawList();
    // Clears the lists, then gathers the scene's drawables; the pointers are good until the
    // scene changes, so draw in the same frame.
    void Collect(const Scene& scene);
    // Empties every list (keeping their storage) and forgets the camera and the light.
    void Clear();

private:
    void Visit(const GameObject& object, const Outline* outline, bool underCanvas);

    const TypeInfo* _meshType;
    const TypeInfo* _skinnedType;
    const TypeInfo* _spriteType;
    const TypeInfo* _lineType;
    const TypeInfo* _emitterType;
    const TypeInfo* _textType;
    const TypeInfo* _outlineType;
    const TypeInfo* _cameraType;
    const TypeInfo* _lightType;
    const TypeInfo* _canvasType;
    const TypeInfo* _seaType;
};

} // namespace engine::gl
