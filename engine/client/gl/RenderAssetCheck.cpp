/*
 * Runs each loaded picture and model, then the font, through its decoder and throws at the first
 * one that fails. The decoded data lives in locals and is dropped straight away, so only the
 * verdict counts.
 */
#include "engine/client/gl/RenderAssetCheck.h"

#include "engine/client/gl/Font.h"
#include "engine/client/gl/GltfModelLoader.h"
#include "engine/client/gl/ImageCodec.h"
#include "engine/client/gl/TextCache.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace engine::gl {

void CheckRenderAssets(const AssetDatabase& assets)
{
    std::string error;
    for (const std::shared_ptr<Asset>& asset : assets.LoadedAssets()) {
        // Other kinds of asset pass unchecked, as does a mesh with an empty ModelPath, which names
        // no file to decode.
        if (const auto* texture = dynamic_cast<const Texture*>(asset.get())) {
            ImagePixels pixels;
            if (!ImageCodec::DecodeFile(assets.Resolve(texture->Path()), false, pixels, error))
                throw LoadError(texture->Path(), "", "the picture cannot be drawn: " + error);
        } else if (const auto* mesh = dynamic_cast<const Mesh*>(asset.get()); mesh && !mesh->ModelPath.empty()) {
            ModelData model;
            if (!GltfModelLoader::Load(assets.Resolve(mesh->ModelPath), assets.Root(), model, error))
                throw LoadError(mesh->ModelPath, "", "the model cannot be drawn: " + error);
        }
    }
    // Checked even when nothing is loaded, since the font comes from a fixed path and not from an
    // asset.
    Font font;
    if (!font.Load(assets.Resolve(TextCache::FONT_PATH), error))
        throw LoadError(TextCache::FONT_PATH, "", "the font cannot be drawn: " + error);
}

} // namespace engine::gl
