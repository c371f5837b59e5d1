/*
 * Supplies drawable parts for a mesh, building each on first request and keeping it for the
 * cache's lifetime. A mesh with a model path goes through the glTF loader; otherwise its built-in
 * shape is built at a level chosen from its size on screen. Both end up as a list of parts, so
 * callers treat them alike. Model pictures live in the shared texture cache, and parts only point
 * at them.
 */
#include "engine/client/gl/MeshCache.h"

#include "engine/client/gl/GltfModelLoader.h"
#include "engine/client/gl/PrimitiveMeshBuilder.h"
#include "engine/client/gl/TextureCache.h"
#include "engine/content/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/platform/Runtime.h"

#include <exception>

namespace engine::gl {

MeshCache::MeshCache(TextureCache& textures) : _textures(textures) {}

MeshCache::~MeshCache() = default;

namespace {

// Radii on screen, in pixels, from which the three finer levels are drawn.
constexpr float FINEST_FROM_PIXELS = 100.0f;
constexpr float FINER_FROM_PIXELS = 25.0f;
constexpr float COARSER_FROM_PIXELS = 8.0f;

} // namespace

// Thresholds are inclusive: 100 gives level 0, 30 gives 1, 8 gives 2 and 7.9 gives 3.
int MeshCache::LevelFor(float pixels)
{
    if (pixels >= FINEST_FROM_PIXELS) return 0;
    if (pixels >= FINER_FROM_PIXELS) return 1;
    return pixels >= COARSER_FROM_PIXELS ? 2 : 3;
}

const GpuMesh& MeshCache::Primitive(PrimitiveMesh primitive, int level)
{
    auto index = static_cast<size_t>(primitive);
    if (index >= _primitives.size() || primitive == PrimitiveMesh::None)
        index = static_cast<size_t>(PrimitiveMesh::Cube);
    const auto shape = static_cast<PrimitiveMesh>(index);
    // Tested after the fallback to the cube, so flat shapes share one slot whatever level is asked
    // for.
    if (!PrimitiveMeshBuilder::IsCurved(shape)) level = 0;
    std::unique_ptr<Model>& slot = _primitives[index][static_cast<size_t>(level)];
    if (!slot) {
        slot = std::make_unique<Model>();
        Part part;
        part.Shape = std::make_unique<GpuMesh>(PrimitiveMeshBuilder::Build(shape, level));
        // A quad has one face; it shows from both sides, like a sprite.
        part.DoubleSided = static_cast<PrimitiveMesh>(index) == PrimitiveMesh::Quad;
        slot->push_back(std::move(part));
    }
    return *slot->front().Shape;
}

const MeshCache::Model* MeshCache::Find(const Mesh& mesh, float pixels)
{
    if (!mesh.ModelPath.empty()) return LoadModel(mesh.ModelPath);
    if (mesh.Primitive == PrimitiveMesh::None) return nullptr;
    const int level = PrimitiveMeshBuilder::IsCurved(mesh.Primitive) ? LevelFor(pixels) : 0;
    // Called only to fill the slot; the level must match the one indexed below.
    Primitive(mesh.Primitive, level);
    return _primitives[static_cast<size_t>(mesh.Primitive)][static_cast<size_t>(level)].get();
}

const MeshCache::Model* MeshCache::LoadModel(const std::string& assetPath)
{
    if (const auto found = _models.find(assetPath); found != _models.end()) return found->second.get();
    // The null entry goes in before loading, so a failure leaves it behind and the lookup above
    // returns null next time without reading the file again.
    std::unique_ptr<Model>& slot = _models[assetPath];
    try {
        AssetDatabase& assets = Runtime::Instance().Assets();
        ModelData data;
        std::string error;
        if (!GltfModelLoader::Load(assets.Resolve(assetPath), assets.Root(), data, error)) {
            Log::Write("client: model " + assetPath + " not drawn: " + error);
            return nullptr;
        }
        auto model = std::make_unique<Model>();
        std::vector<const GpuTexture*> pictures(data.Pictures.size(), nullptr);
        for (size_t i = 0; i < data.Pictures.size(); ++i) {
            // A picture without pixels keeps its null pointer, so parts using it end up with no
            // picture. Keys are the asset path plus the index, such as "path#0".
            if (!data.Pictures[i].Rgba.empty())
                pictures[i] = &_textures.Add(assetPath + "#" + std::to_string(i), data.Pictures[i]);
        }
        for (ModelData::Part& p : data.Parts) {
            Part part;
            part.Shape = std::make_unique<GpuMesh>(p.Geometry);
            part.BaseColor = p.BaseColor;
            part.Picture = p.Picture >= 0 ? pictures[static_cast<size_t>(p.Picture)] : nullptr;
            part.DoubleSided = p.DoubleSided;
            part.Blend = p.Blend;
            model->push_back(std::move(part));
        }
        // Stored only once every part is built: an exception halfway leaves the slot null, not a
        // partial model.
        slot = std::move(model);
    } catch (const std::exception& e) {
        Log::Write("client: model " + assetPath + " not drawn: " + e.what());
    }
    return slot.get();
}

} // namespace engine::gl
