#pragma once

namespace engine {
class AssetDatabase;
}

namespace game {

// Teaches the asset database the game's own file formats (stage maps).
void RegisterGameFormats(engine::AssetDatabase& assets);

} // namespace game
