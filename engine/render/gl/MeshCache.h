#pragma once

#include "engine/core/Rgba.h"
#include "engine/render/Mesh.h"
#include "engine/render/gl/GpuMesh.h"
#include "engine/render/gl/PrimitiveMeshBuilder.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

class GpuTexture;
class TextureCache;

// The GPU meshes of the built-in shapes (made on first use) and of models by asset path
// (read once; a model that fails is logged once and then drawn as nothing).
class MeshCache {
public:
    struct Part {
        std::unique_ptr<GpuMesh> Shape;
        Rgba BaseColor = Rgba::White();
        const GpuTexture* Picture = nullptr; // the model's own base colour picture, if any
        bool DoubleSided = false;
        bool Blend = false;
    };
    using Model = std::vector<Part>;

    explicit MeshCache(TextureCache& textures);
    ~MeshCache();

    // The parts to draw for a mesh asset; null when there is nothing to draw. A curved
    // built-in shape comes at the level of detail for `pixels`, the radius of its bounding
    // sphere on screen; models have one level.
    const Model* Find(const Mesh& mesh, float pixels = LARGE_ON_SCREEN);
    const GpuMesh& Primitive(PrimitiveMesh primitive, int level = 0);
    static int LevelFor(float pixels);

    static constexpr float LARGE_ON_SCREEN = 1e9f;

private:
    const Model* LoadModel(const std::string& assetPath);

    TextureCache& _textures;
    // By shape, then level of detail.
    std::array<std::array<std::unique_ptr<Model>, PrimitiveMeshBuilder::LEVELS>, 7> _primitives;
    std::unordered_map<std::string, std::unique_ptr<Model>> _models; // null: failed
};

} // namespace engine::gl
