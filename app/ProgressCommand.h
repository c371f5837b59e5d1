#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace app {

// `tidewell progress [--data-dir DIR] list | get KEY | set KEY VALUE | reset`: shows and edits
// the saved progress in the data directory's store, through the game's own key definitions.
//
// - list: every fixed key, in the game's order, then every other stored key in byte order;
//   one line each, "KEY TYPE VALUE", texts in JSON quotes. An absent fixed key shows its
//   default (or "-") and "(absent: ...)"; a stored value of another type than the game reads
//   is marked "(wrong type: ...)", a key the game does not know "(not a progress key)".
// - get KEY: the value the game reads: the stored one, else the key's default; a text as it
//   is. A key absent with no default of its own is reported as a fault.
// - set KEY VALUE: stores VALUE with the key's type: int32 in decimal, float finite, string any;
//   a level or stage only within what the game plays (ProgressKey::Range).
// - reset: deletes every key, as for a new player.
// A value the game cannot read (beyond its type's range, text in a number's place, a level
// it does not play) is marked by list and read as absent by get. set and reset on a store
// this run cannot write (another game has it) change nothing and say so.
//
// A bad command, an unknown key or a value the key's type cannot hold is refused (UsageError)
// before the store is opened, so nothing is written. A problem the store reports (a damaged
// file moved aside, a write that did not reach the disk) goes to stderr and makes the exit
// status 2.
class ProgressCommand {
public:
    explicit ProgressCommand(std::vector<std::string> args);

    int Run(std::ostream& out) const;

private:
    std::vector<std::string> _args;
};

} // namespace app
