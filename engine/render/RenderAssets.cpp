/*
 * Registers loaders by file extension that create asset objects without opening the file: pictures
 * become a plain Texture, models a Mesh holding its path.
 */
#include "engine/render/RenderAssets.h"

#include "engine/content/AssetDatabase.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine {

void RegisterRenderAssetLoaders(AssetDatabase& assets)
{
    assets.RegisterAssetLoader(".png", [](AssetDatabase&, const std::string&) -> std::shared_ptr<Asset> {
        return std::make_shared<Texture>();
    });
    const auto model = [](AssetDatabase&, const std::string& path) -> std::shared_ptr<Asset> {
        auto mesh = std::make_shared<Mesh>();
        // Primitive keeps its default of None, which marks a model.
        mesh->ModelPath = path;
        return mesh;
    };
    assets.RegisterAssetLoader(".gltf", model);
    assets.RegisterAssetLoader(".glb", model);
}

} // namespace engine
