#pragma once

#include <string>

namespace engine {
class AssetDatabase;
class Scene;
} // namespace engine

namespace game {

// Teaches the asset database the game's own file formats (stage maps).
void RegisterGameFormats(engine::AssetDatabase& assets);

// Checks what the file format cannot: authored values the game could not play (a spawner's
// wave without a mob template or with a negative count). A fault is a LoadError naming the
// file, the object and the place; `scene` holds the objects loaded from `file`.
void CheckAuthoredScene(const engine::Scene& scene, const std::string& file);

// Loads every data file (assets/data/*.json: the level list, the tuning), so that a fault in
// one that no scene refers to yet, or in a stage map it lists, stops the game before it
// starts. A fault is a LoadError naming the file and place.
void CheckDataFiles(engine::AssetDatabase& assets);

} // namespace game
