#pragma once

#include "engine/client/gl/GpuMesh.h"
#include "engine/core/Rgba.h"
#include "engine/render/Mesh.h"
#include "engine/client/gl/PrimitiveMeshBuilder.h"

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
        // The part's triangles on the GPU.
        std::unique_ptr<GpuMesh> Shape;
        // The model's own colour for the part, multiplied with the material's.
        Rgba BaseColor = Rgba::White();
        const GpuTexture* Picture = nullptr; // the model's own base colour picture, if any
        // Drawn without back-face culling.
        bool DoubleSided = false;
        // Alpha-blended: drawn with the transparent things, far to near.
        bool Blend = false;
    };
    using Model = std::vector<Part>;

    // Empty; model pictures go into `textures`, which must outlive the cache. Needs a current context.
    explicit MeshCache(TextureCache& textures);
    ~MeshCache();

    // The parts to draw for a mesh asset; null when there is nothing to draw. A curved
    // built-in shape comes at the level of detail for `pixels`, the radius of its bounding
    // sphere on screen; models have one level.
    const Model* Find(const Mesh& mesh, float pixels = LARGE_ON_SCREEN);
    // The GPU mesh of a built-in shape at a level of detail (0 the finest), made on first use;
    // None (or an unknown value) gives the cube.
    const GpuMesh& Primitive(PrimitiveMesh primitive, int level = 0);
    // The level of detail for a shape whose bounding sphere is `pixels` in radius on screen.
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
