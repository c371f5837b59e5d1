#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// `tidewell grid [--assets DIR] MAP.tmj`: loads a stage map, builds its ground grid as a level
// would and prints it: a line "CountX CountZ", then one line per row from the highest row
// down to row 0, one character per column from column 0: '#' admits no mob, '.' admits
// walking and flying mobs, '~' flying mobs only. MAP is a file path (relative to the current
// directory) or a path under the assets directory. Faults are thrown (UsageError, LoadError).
class GridCommand {
public:
    explicit GridCommand(std::vector<std::string> args);

    int Run(std::ostream& out) const;

private:
    std::vector<std::string> _args;
};

} // namespace app
