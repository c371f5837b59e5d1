#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace app {

// `tidewell balance [--seeds N] [--stages LIST] [--pass K] [--money M] [--autoplay passive]
// [--jobs J] [--seconds S] [--assets DIR]`: plays each stage of the level list with the autoplayer, once per
// seed 1..N, and prints one table row per stage (markdown): wins of N, and the medians of the
// seconds from the start to the end of the waves or the loss, of the player's health left, of
// the lowest essential durability left, of the mobs destroyed, the towers placed and the money
// earned.
//
// Every run is a process of this same program (`--headless --scene LevelScene --autoplay`) on a
// new data directory whose progress is set to the stage first (`progress set CurrentLevel /
// CurrentStage`, the level counted on by K passes, and `Money` M for the upgrades); its figures come from its `--events` file,
// and it is stopped as soon as that file shows the stage's end. J runs go at once (default: the
// machine's cores). A run that ends without its stage's end (the time limit, a fault) counts as
// lost and is named on stderr; if any did, the exit status is 2.
class BalanceCommand {
public:
    explicit BalanceCommand(std::vector<std::string> args);

    int Run(std::ostream& out) const;

private:
    std::vector<std::string> _args;
};

} // namespace app
