/*
 * Prints the route a mob would take between two cells of a map. Run parses the flags, has MapTool
 * build the grid, marks the busy cells and hands the search to PathCreator. Malformed flags are
 * refused before the map is loaded, but cells outside the grid only afterwards, when its size is
 * known.
 */
#include "app/PathCommand.h"

#include "app/CommandLine.h"
#include "app/MapTool.h"
#include "engine/core/Vec2i.h"
#include "engine/platform/Runtime.h"
#include "game/map/MapHandler.h"
#include "game/map/PathCreator.h"

#include <optional>
#include <string>

namespace app {

namespace {

// Turns "3,7" into {3, 7}. The lower bound of 0 is what lets CellAt test the upper edges alone.
engine::Vec2i ParseCell(const std::string& flag, const std::string& text)
{
    const size_t comma = text.find(',');
    if (comma == std::string::npos) throw UsageError("path: " + flag + " needs X,Y, not \"" + text + "\"");
    return {static_cast<int32_t>(ParseInteger("path: " + flag, text.substr(0, comma), 0, 1 << 20)),
            static_cast<int32_t>(ParseInteger("path: " + flag, text.substr(comma + 1), 0, 1 << 20))};
}

// On a 10 x 8 grid the last cell is 9,7, so 10,0 is refused. The y of a cell counts along the
// grid's Z side.
game::GroundObject& CellAt(game::MapHandler& grid, const std::string& flag, engine::Vec2i c)
{
    if (c.x >= grid.CountX() || c.y >= grid.CountZ())
        throw UsageError("path: " + flag + " " + std::to_string(c.x) + "," + std::to_string(c.y) + " is outside the " +
                         std::to_string(grid.CountX()) + " x " + std::to_string(grid.CountZ()) + " grid");
    return grid.Cell(c.x, c.y);
}

} // namespace

PathCommand::PathCommand(std::vector<std::string> args) : _args(std::move(args)) {}

int PathCommand::Run(std::ostream& out) const
{
    std::vector<std::string> rest = _args;
    MapTool tool("path", rest, {"--from", "--to", "--busy"});
    std::optional<engine::Vec2i> from, to;
    std::vector<engine::Vec2i> busy;
    bool flying = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        // Each call moves i on to the value, so a flag must call it exactly once; the loop's own
        // step then passes the value.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= rest.size()) throw UsageError("path: " + a + " needs X,Y");
            return rest[++i];
        };
        if (a == "--from") from = ParseCell(a, value());
        else if (a == "--to") to = ParseCell(a, value());
        else if (a == "--busy") busy.push_back(ParseCell(a, value()));
        else if (a == "--flying") flying = true;
        else throw UsageError("path: unknown argument \"" + a + "\"");
    }
    if (!from || !to) throw UsageError("path needs --from X,Y and --to X,Y");

    game::MapHandler& grid = tool.BuildGrid();
    const game::GroundObject& start = CellAt(grid, "--from", *from);
    const game::GroundObject& goal = CellAt(grid, "--to", *to);
    // Marked before the search, so that it sees these cells as busy.
    for (const engine::Vec2i& b : busy) CellAt(grid, "--busy", b).MapObject->SetBusy(true);
    auto* paths = grid.GetGameObject().AddComponent<game::PathCreator>();
    paths->SetMapHandler(&grid);

    game::PathCreator::Path path;
    const bool found = paths->FindPath(start.Trigger->GetTransform().Position(), goal.Trigger->GetTransform().Position(),
                                       flying ? game::MobType::FLYING : game::MobType::WALKING, path);
    std::string text;
    if (!found) text = "none\n";
    // The path is stored goal first, so it is printed from its end. Testing before decrementing
    // lets i run 2, 1, 0 for three cells and skips an empty path without wrapping.
    for (size_t i = path.size(); i-- > 0;)
        text += std::to_string(path[i]->GridPosition.x) + "," + std::to_string(path[i]->GridPosition.y) + "\n";
    out << text;
    out.flush();
    // Finding no path is still status 0; 1 means the output could not be written.
    return out ? 0 : 1;
}

} // namespace app
