#include "app/GridCommand.h"

#include "app/CommandLine.h"
#include "engine/physics/Layers.h"
#include "engine/platform/Runtime.h"
#include "engine/reflect/LoadError.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/map/LayoutBuilder.h"
#include "game/map/MapHandler.h"

#include <string>

namespace app {

namespace {

char CellChar(const game::GroundObject& cell)
{
    if (cell.ContainsType(game::MobType::WALKING)) return '.';
    if (cell.ContainsType(game::MobType::FLYING)) return '~';
    return '#';
}

} // namespace

GridCommand::GridCommand(const std::vector<std::string>& args) : _assetsDir(DefaultAssetsDir())
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--assets") {
            if (i + 1 >= args.size()) throw UsageError("grid: --assets needs a directory");
            _assetsDir = args[++i];
        } else if (!a.empty() && a.front() == '-') {
            throw UsageError("grid: unknown option " + a);
        } else if (!_map.empty()) {
            throw UsageError("grid takes one map file");
        } else {
            _map = a;
        }
    }
    if (_map.empty()) throw UsageError("grid needs a map file: tidewell grid MAP.tmj");
}

std::filesystem::path GridCommand::MapFile(const engine::AssetDatabase& assets) const
{
    // A file path first; otherwise a path under the assets directory ("maps/Level1-1.tmj"),
    // which keeps to the asset database's rules.
    std::error_code ec;
    if (std::filesystem::is_regular_file(_map, ec)) return _map;
    try {
        return assets.Resolve(_map);
    } catch (const engine::LoadError&) {
        throw engine::LoadError(_map, "map", "no such map file");
    }
}

int GridCommand::Run(std::ostream& out) const
{
    engine::Runtime runtime(engine::Runtime::Options{_assetsDir, 1});
    game::RegisterGameFormats(runtime.Assets());
    engine::Scene& scene = runtime.Scenes().CreateEmptyScene("Grid");
    engine::GameObject& layout =
        game::LayoutBuilder::LoadFile(runtime.Assets(), MapFile(runtime.Assets()), _map);

    engine::GameObject& level = scene.CreateObject("Level");
    auto* grid = scene.CreateObject("Map").AddComponent<game::MapHandler>();
    grid->SetLevelParent(&level.GetTransform());
    // What a level's cells stand on or are blocked by.
    grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
    grid->SetLevel(&layout);
    if (!grid->HasGrid()) throw engine::LoadError(_map, "map", "the layout gives no grid");

    std::string text = std::to_string(grid->CountX()) + " " + std::to_string(grid->CountZ()) + "\n";
    for (int32_t row = grid->CountZ() - 1; row >= 0; --row) {
        for (int32_t column = 0; column < grid->CountX(); ++column) text += CellChar(grid->Cell(column, row));
        text += '\n';
    }
    out << text;
    out.flush();
    return out ? 0 : 1;
}

} // namespace app
