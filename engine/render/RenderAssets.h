#pragma once

namespace engine {

class AssetDatabase;

// Teaches the asset database the picture (.png) and model (.gltf, .glb) files.
void RegisterRenderAssetLoaders(AssetDatabase& assets);

} // namespace engine
