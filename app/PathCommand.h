#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// `tidewell path MAP.tmj --from X,Y --to X,Y [--flying] [--busy X,Y ...]`: builds the map's
// grid, marks the busy cells, runs the mobs' grid search between the centres of the two cells
// and prints the path one cell per line as "X,Y", from the first cell to enter to the goal,
// or the single line "none". Faults are thrown (UsageError, LoadError).
class PathCommand {
public:
    explicit PathCommand(std::vector<std::string> args);

    int Run(std::ostream& out) const;

private:
    std::vector<std::string> _args;
};

} // namespace app
