#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "game/map/GroundObject.h"
#include "game/map/MapHandler.h"

#include <cstdint>
#include <vector>

namespace game {

class WorldObject;

// Finds, for a mob at a position, the path over the ground grid to the target it should go
// for. The grid search expands cells first in, first out; costs only choose each cell's
// parent among the cells expanded before it. A path is a stack of cells (back() is the next
// cell to enter); the mob's own cell is never on it and the goal is at its bottom.
//
// Every mob searches for every target twice a second and on each cell arrival, so the search
// is built for speed while expanding the same cells in the same order and returning the same
// paths as a plain list search: the open list is a queue with a per-cell mark for
// membership, the closed set another mark, costs and parents live in dense arrays, and each
// cell's candidate steps (the neighbour rule with its corner cases, already narrowed to the
// cells the mob kind may enter, with their step costs) are worked out once per grid. A
// search allocates nothing. The cells' own cost and parent fields are not used by it.
class PathCreator final : public engine::Component {
    TW_COMPONENT(PathCreator)

public:
    using Path = std::vector<GroundObject*>;

    // The path toward the target chosen for a mob of `mobType` at `start`; false for none.
    bool FindMinPath(const engine::Vec3& start, MobType mobType, Path& out);
    // The grid search between two world positions; false for none.
    bool FindPath(const engine::Vec3& start, const engine::Vec3& end, MobType mobType, Path& out);
    // The parent chain of the last search from `endNode` back to `startNode` (excluded); empty
    // when that search did not reach `endNode` from `startNode`.
    void GeneratePath(const GroundObject* startNode, const GroundObject* endNode, Path& out) const;
    static int32_t GetDistanceNodes(const GroundObject& node1, const GroundObject& node2);

    // For tools that set a search up in code.
    void SetMapHandler(MapHandler* mapHandler) { _mapHandler = mapHandler; }
    // In the endless scene the player is a target at any distance.
    bool EndlessMode() const { return _endlessMode; }

    void ObjectPlaced(WorldObject* worldObject);
    void ObjectDestroyed(WorldObject* worldObject, GroundObject* groundObject);

    const std::vector<engine::Ref<engine::Transform>>& AnnoyanceObjects() const { return _annoyanceObjects; }
    const std::vector<engine::Ref<engine::Transform>>& PriorityAnnoyanceObjects() const
    {
        return _priorityAnnoyanceObjects;
    }

    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void Start() override;

private:
    // A candidate step: the neighbour's index times 2, plus 1 for a diagonal (cost 14, else 10).
    using Step = uint32_t;
    int32_t IndexOf(const GroundObject& cell) const;
    // The index of a cell of the searched grid, or -1 for a cell of no grid searched.
    int32_t SearchedIndexOf(const GroundObject* cell) const;
    void PrepareMarks();
    // The candidate steps of every cell for one mob kind, made on first use.
    void BuildSteps(MobType mobType);
    // Keeps `best` or takes `candidate` as the rule of the target choice says.
    void TakeIfBetter(bool found, bool& bestFound);

    engine::Ref<MapHandler> _mapHandler;
    bool _endlessMode = false;
    std::vector<engine::Ref<engine::Transform>> _annoyanceObjects;
    std::vector<engine::Ref<engine::Transform>> _priorityAnnoyanceObjects;

    std::vector<int32_t> openList;
    // What one search knows of a cell, kept together so a step touches one place: twice the
    // number of the search that opened it (plus 1 once it closed it), and its path cost.
    struct SearchCell {
        uint32_t Mark = 0;
        int32_t GCost = 0;
    };
    std::vector<SearchCell> _state;
    std::vector<int32_t> _parent;
    std::vector<GroundObject*> _cells;
    engine::Ref<MapHandler> _tablesOf; // the grid the tables above were made for
    int32_t _searchStart = -1;         // where the last search started
    static constexpr int MOB_TYPES = 3;
    std::vector<Step> _steps[MOB_TYPES];
    std::vector<int32_t> _stepStart[MOB_TYPES]; // cell i's steps are [start[i], start[i + 1])
    uint32_t _search = 0;
    Path _best;
    Path _candidate;
};

} // namespace game
