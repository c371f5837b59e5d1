/*
 * Sums what a map's markers ask for and words the refusal when a sum passes its limit. A call that
 * reports a problem has already added its figure, and nothing resets the totals, so each map needs
 * a fresh object. A total equal to its limit still passes.
 */
#include "game/map/MapBudget.h"

#include <algorithm>

namespace game {

std::string MapBudget::Grouped(int64_t value)
{
    const std::string digits = std::to_string(value < 0 ? -value : value);
    std::string text = value < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 has 6 left at i =
        // 1 and 3 at i = 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string MapBudget::AddMarkerObjects(int64_t count)
{
    _markerObjects += count;
    if (_markerObjects <= MAX_MARKER_OBJECTS) return "";
    return "the markers make more than " + Grouped(MAX_MARKER_OBJECTS) + " objects, the most a map may make";
}

std::string MapBudget::AddDecorationPoints(double count)
{
    _decorationPoints += count;
    if (_decorationPoints <= static_cast<double>(MAX_DECORATION_POINTS)) return "";
    // A sum past int64 is still only "more than the budget".
    const std::string total = _decorationPoints < 1e18 ? Grouped(static_cast<int64_t>(_decorationPoints)) : "too many";
    return "the decoration markers walk " + total + " lattice points together, more than the " +
           Grouped(MAX_DECORATION_POINTS) + " a map may have; use a larger \"step\" or fewer markers";
}

std::string MapBudget::AddMobs(int64_t count)
{
    _mobs += count;
    if (_mobs <= MAX_MOBS) return "";
    return "the spawners release " + Grouped(_mobs) + " mobs over all their waves, more than the " + Grouped(MAX_MOBS) +
           " a map may have";
}

std::string MapBudget::AddMarkerOn(engine::Vec2i tile)
{
    // The unsigned cast keeps a negative row from spreading its sign bits over the column in the
    // upper half.
    const int64_t key = static_cast<int64_t>(tile.x) << 32 | static_cast<uint32_t>(tile.y);
    const int32_t count = ++_markersOnTile[key];
    _mostOnATile = std::max(_mostOnATile, count);
    if (count <= MAX_MARKERS_PER_TILE) return "";
    return "more than " + std::to_string(MAX_MARKERS_PER_TILE) + " markers stand on column " + std::to_string(tile.x) +
           ", row " + std::to_string(tile.y) + "; a tile holds at most " + std::to_string(MAX_MARKERS_PER_TILE);
}

} // namespace game
