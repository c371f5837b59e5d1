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
        const Mesh* Shape = nullptr;
        const Material* Surface = nullptr; // null: the default white lit surface
        Mat4 World;
        const Outline* Outlined = nullptr; // the nearest visible outline on it or an ancestor
        bool CastsShadow = true;
    };

    // The first active camera tagged "MainCamera", as Camera::Main() finds it.
    const Camera* MainCamera = nullptr;
    const Light* Sun = nullptr;
    const SeaRenderer* Sea = nullptr; // the first one
    std::vector<MeshItem> Meshes;
    std::vector<const SpriteRenderer*> Sprites;
    std::vector<const LineRenderer*> Lines;
    std::vector<const ParticleEmitter*> Emitters;
    std::vector<const WorldText*> Texts;
    // Every enabled canvas, by sorting order and then tree order. Each draws its own tree,
    // down to (not into) canvases nested in it, which take their own turn.
    std::vector<const Canvas*> Canvases;

    DrawList();
    void Collect(const Scene& scene);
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
