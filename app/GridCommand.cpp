/*
 * Prints a map's ground grid as text. MapTool takes the arguments first and builds the grid;
 * whatever it leaves over is refused before any output.
 */
#include "app/GridCommand.h"

#include "app/CommandLine.h"
#include "app/MapTool.h"
#include "game/map/MapHandler.h"

#include <string>

namespace app {

namespace {

char CellChar(const game::GroundObject& cell)
{
    // Walking is tested first, so a cell open to both kinds prints as '.'.
    if (cell.ContainsType(game::MobType::WALKING)) return '.';
    if (cell.ContainsType(game::MobType::FLYING)) return '~';
    return '#';
}

} // namespace

GridCommand::GridCommand(std::vector<std::string> args) : _args(std::move(args)) {}

int GridCommand::Run(std::ostream& out) const
{
    std::vector<std::string> rest = _args;
    MapTool tool("grid", rest);
    if (!rest.empty()) {
        if (!rest.front().empty() && rest.front().front() == '-') throw UsageError("grid: unknown option " + rest.front());
        throw UsageError("grid takes one map file");
    }
    const game::MapHandler& grid = tool.BuildGrid();
    std::string text = std::to_string(grid.CountX()) + " " + std::to_string(grid.CountZ()) + "\n";
    // Counts down so that the highest row comes out on top.
    for (int32_t row = grid.CountZ() - 1; row >= 0; --row) {
        for (int32_t column = 0; column < grid.CountX(); ++column) text += CellChar(grid.Cell(column, row));
        text += '\n';
    }
    out << text;
    out.flush();
    // Flushed first, so a failed write shows in the stream state and gives status 1.
    return out ? 0 : 1;
}

} // namespace app
