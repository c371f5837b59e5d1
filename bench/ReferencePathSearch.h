#pragma once

#include "engine/core/Vec3.h"
#include "game/map/GroundObject.h"
#include "game/map/MapHandler.h"
#include "game/map/PathCreator.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace bench {

// The grid search as first designed (but for a goal the mob kind may not enter, which is on
// no path even close by), kept here to check the game's faster search against: a plain list as the open list (membership by linear search, removal from the
// front), a hash set as the closed set, and a freshly allocated neighbour list per expansion
// and result stack per path. Costs wrap around as 32-bit integers would.
class ReferencePathSearch {
public:
    explicit ReferencePathSearch(game::MapHandler& map) : _map(map) {}

    bool FindPath(const engine::Vec3& start, const engine::Vec3& end, game::MobType mobType,
                  std::vector<game::GroundObject*>& out)
    {
        out.clear();
        game::GroundObject* s = _map.GetGroundFromPosition(start);
        game::GroundObject* e = _map.GetGroundFromPosition(end);
        if (!s || !e || s == e) return false;
        if (!e->ContainsType(mobType)) return false; // not even close by: the kind may not enter it
        if (engine::Vec3::SqrDistance(start, end) < 3.0f) {
            out = std::vector<game::GroundObject*>{s, e};
            return true;
        }
        _openList.clear();
        _closeSet.clear();
        _openList.push_back(s);
        while (!_openList.empty()) {
            game::GroundObject* current = _openList.front();
            _openList.erase(_openList.begin());
            _closeSet.insert(current);
            if (current == e) {
                out = GeneratePath(s, e);
                return true;
            }
            const std::vector<game::GroundObject*> neighbours = _map.GetNeighbour(*current, mobType);
            for (game::GroundObject* n : neighbours) {
                if (n->MapObject->Busy() || !n->ContainsType(mobType) || _closeSet.count(n)) continue;
                const int32_t g = Add(current->GCost, game::PathCreator::GetDistanceNodes(*current, *n));
                const bool inOpen = std::find(_openList.begin(), _openList.end(), n) != _openList.end();
                if (g >= n->GCost && inOpen) continue;
                n->GCost = g;
                n->HCost = game::PathCreator::GetDistanceNodes(*n, *e);
                n->Parent = current;
                if (std::find(_openList.begin(), _openList.end(), n) == _openList.end()) _openList.push_back(n);
            }
        }
        return false;
    }

private:
    static int32_t Add(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }
    static std::vector<game::GroundObject*> GeneratePath(game::GroundObject* start, game::GroundObject* end)
    {
        std::vector<game::GroundObject*> path;
        for (game::GroundObject* node = end; node != start; node = node->Parent) path.push_back(node);
        return path;
    }

    game::MapHandler& _map;
    std::vector<game::GroundObject*> _openList;
    std::unordered_set<game::GroundObject*> _closeSet;
};

} // namespace bench
