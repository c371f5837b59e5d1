#pragma once

namespace engine {
class AssetDatabase;
}

namespace engine::gl {

// Decodes every picture and model the loaded assets refer to, and the game's font, the way
// the client will when it draws them: a file it could not draw is a LoadError naming it and
// why, before anything runs. Needs no window.
void CheckRenderAssets(const AssetDatabase& assets);

} // namespace engine::gl
