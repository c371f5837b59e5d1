#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AssetDatabase;
class Runtime;
} // namespace engine

namespace game {
class MapHandler;
}

namespace app {

// What the level designers' map tools share: the map argument (a file path, or a path under
// the assets directory), --assets, and a level scene with the map's ground grid built as a
// level builds it.
class MapTool {
public:
    // Takes the map and --assets from `args`; the other arguments are left for the tool.
    // `valueFlags` are the tool's own flags that take a value, so their values are not taken
    // for the map.
    MapTool(const std::string& tool, std::vector<std::string>& args, const std::vector<std::string>& valueFlags = {});
    ~MapTool();

    // Loads the map and builds its grid; faults are thrown (UsageError, LoadError).
    game::MapHandler& BuildGrid();
    engine::Runtime& Runtime() { return *_runtime; }
    const std::string& Map() const { return _map; }

private:
    std::filesystem::path MapFile(const engine::AssetDatabase& assets) const;

    std::string _tool;
    std::string _map;
    std::filesystem::path _assetsDir;
    std::unique_ptr<engine::Runtime> _runtime;
};

} // namespace app
