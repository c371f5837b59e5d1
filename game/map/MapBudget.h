#pragma once

#include "engine/core/Vec2i.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace game {

// What one stage map may ask of the game in total. Each marker is checked on its own where it
// is read (a wave holds at most 1,000 mobs, a lattice step is at least 0.1); this adds up what
// all of a map's markers ask for, so that many markers that are each fine cannot together make
// a stage that takes minutes and gigabytes to start or never finishes its waves. The layout
// builder feeds it every marker as it is built and refuses the map at the first figure over
// its limit.
class MapBudget {
public:
    // Objects the markers add to the layout (copies of templates with all their children,
    // decoration holders and floor pieces, route points); the tiles are bounded by the map's
    // size and not counted. As many as a scene file may make.
    static constexpr int64_t MAX_MARKER_OBJECTS = 100000;
    // Lattice points the decoration markers walk when the stage starts, all markers together.
    static constexpr int64_t MAX_DECORATION_POINTS = 250000;
    // Mobs the spawners release over all their waves.
    static constexpr int64_t MAX_MOBS = 5000;
    // Markers standing on one tile (a point's tile, a rectangle's centre, a route's start).
    static constexpr int32_t MAX_MARKERS_PER_TILE = 8;

    // Each adds to a running total and returns the problem when the total is now over its
    // limit, or an empty string while the map stays within its budget.
    std::string AddMarkerObjects(int64_t count);
    std::string AddDecorationPoints(double count);
    std::string AddMobs(int64_t count);
    std::string AddMarkerOn(engine::Vec2i tile);

    int64_t MarkerObjects() const { return _markerObjects; }
    double DecorationPoints() const { return _decorationPoints; }
    int64_t Mobs() const { return _mobs; }
    int32_t MostMarkersOnATile() const { return _mostOnATile; }

    // 250000 as "250,000".
    static std::string Grouped(int64_t value);

private:
    int64_t _markerObjects = 0;
    double _decorationPoints = 0.0;
    int64_t _mobs = 0;
    std::unordered_map<int64_t, int32_t> _markersOnTile; // by column << 32 | row
    int32_t _mostOnATile = 0;
};

} // namespace game
