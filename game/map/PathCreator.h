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
// The search keeps its open list as a queue with a per-cell mark for membership, and its
// closed set as another mark, so a search allocates nothing and tests membership in
// constant time; the cells it expands and the path it returns are the same as a plain list
// search would give.
class PathCreator final : public engine::Component {
    TW_COMPONENT(PathCreator)

public:
    using Path = std::vector<GroundObject*>;

    // The path toward the target chosen for a mob of `mobType` at `start`; false for none.
    bool FindMinPath(const engine::Vec3& start, MobType mobType, Path& out);
    // The grid search between two world positions; false for none.
    bool FindPath(const engine::Vec3& start, const engine::Vec3& end, MobType mobType, Path& out);
    static void GeneratePath(GroundObject* startNode, GroundObject* endNode, Path& out);
    static int32_t GetDistanceNodes(const GroundObject& node1, const GroundObject& node2);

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
    size_t IndexOf(const GroundObject& cell) const;
    void PrepareMarks();
    // Keeps `best` or takes `candidate` as the rule of the target choice says.
    void TakeIfBetter(bool found, bool& bestFound);

    engine::Ref<MapHandler> _mapHandler;
    bool _endlessMode = false;
    std::vector<engine::Ref<engine::Transform>> _annoyanceObjects;
    std::vector<engine::Ref<engine::Transform>> _priorityAnnoyanceObjects;

    std::vector<GroundObject*> openList;
    std::vector<uint32_t> _openMark;
    std::vector<uint32_t> _closeMark;
    uint32_t _search = 0;
    MapHandler::Neighbours _neighbours;
    Path _best;
    Path _candidate;
};

} // namespace game
