/*
 * Parses the arguments that map tools share and builds a level scene with the map's grid. The
 * constructor takes its own arguments out of the caller's vector; BuildGrid then creates the
 * runtime, finds the map file through its assets and hands the loaded layout to a map handler.
 * Runtime() dereferences a pointer that BuildGrid fills, so BuildGrid has to run first.
 */
#include "app/MapTool.h"

#include "app/CommandLine.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Runtime.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/MapHandler.h"

#include <algorithm>

namespace app {

MapTool::MapTool(const std::string& tool, std::vector<std::string>& args, const std::vector<std::string>& valueFlags)
    : _tool(tool), _assetsDir(DefaultAssetsDir())
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--assets") {
            if (i + 1 >= args.size()) throw UsageError(_tool + ": --assets needs a directory");
            _assetsDir = args[++i];
        } else if (std::find(valueFlags.begin(), valueFlags.end(), a) != valueFlags.end()) {
            // Flag and value move on together: with "--from" in valueFlags, `--from 1,2 a.tmj`
            // leaves "1,2" to the tool and takes a.tmj as the map. A flag at the very end goes on
            // without a value.
            rest.push_back(a);
            if (i + 1 < args.size()) rest.push_back(args[++i]);
        } else if (_map.empty() && !a.empty() && a.front() != '-') {
            _map = a;
        } else {
            rest.push_back(a);
        }
    }
    if (_map.empty()) throw UsageError(_tool + " needs a map file: tidewell " + _tool + " MAP.tmj");
    // Replaced only here, since the loop reads from args; a throw above leaves the caller's vector
    // as it was.
    args = std::move(rest);
}

// Defined where engine::Runtime is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
MapTool::~MapTool() = default;

std::filesystem::path MapTool::MapFile(const engine::AssetDatabase& assets) const
{
    // A file path first; otherwise a path under the assets directory ("maps/Level1-1.tmj"),
    // which keeps to the asset database's rules. Whatever stands at the path (a directory, a
    // pipe, a device) is the map's reader's to name.
    std::error_code ec;
    // With an error code, a failed lookup counts as not found instead of throwing, and the assets
    // directory is tried next.
    if (std::filesystem::exists(_map, ec)) return _map;
    try {
        return assets.Resolve(_map);
    } catch (const engine::LoadError&) {
        // Reports the map as the user typed it, in place of the asset database's own error.
        throw engine::LoadError(_map, "map", "no such map file");
    }
}

game::MapHandler& MapTool::BuildGrid()
{
    _runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{_assetsDir, 1});
    game::RegisterGameFormats(_runtime->Assets());
    engine::Scene& scene = _runtime->Scenes().CreateEmptyScene("MapTool");
    engine::GameObject& layout = game::LayoutBuilder::LoadFile(_runtime->Assets(), MapFile(_runtime->Assets()), _map);

    engine::GameObject& level = scene.CreateObject("Level");
    auto* grid = scene.CreateObject("Map").AddComponent<game::MapHandler>();
    grid->SetLevelParent(&level.GetTransform());
    // What a level's cells stand on or are blocked by.
    grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
    grid->SetLevel(&layout);
    if (!grid->HasGrid()) throw engine::LoadError(_map, "map", "the layout gives no grid");
    return *grid;
}

} // namespace app
