#pragma once

#include <string>

namespace engine {
class AssetDatabase;
class Scene;
} // namespace engine

namespace game {

class LevelData;

// Teaches the asset database the game's own file formats (stage maps).
void RegisterGameFormats(engine::AssetDatabase& assets);

// Checks what the file format cannot: authored values the game could not play (a spawner's
// wave without a mob template or with a negative count, an endless mode without mob kinds). A fault is a LoadError naming the
// file, the object and the place; `scene` holds the objects loaded from `file`.
void CheckAuthoredScene(const engine::Scene& scene, const std::string& file);

// Checks a level list the stage manager could not play through: no level, a level without
// five stages, a stage whose spawners release no mob or whose group indices leave a gap (the
// later groups would never start), and on the first level a stage without a tutorial mark
// or whose first group is not index 0 (nothing else starts it). A fault is a LoadError
// naming the list's file and the level and stage.
void CheckLevelData(const LevelData& levels);

// Loads every data file (assets/data/*.json: the level list, the tuning), so that a fault in
// one that no scene refers to yet, or in a stage map it lists, stops the game before it
// starts. A fault is a LoadError naming the file and place.
void CheckDataFiles(engine::AssetDatabase& assets);

} // namespace game
