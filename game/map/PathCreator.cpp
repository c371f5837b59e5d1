#include "game/map/PathCreator.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/placeable/ObjectPlacer.h"
#include "game/placeable/WorldObject.h"
#include "game/services/GameConfig.h"
#include "game/util/WhileAlive.h"

#include <algorithm>
#include <cstdlib>

namespace game {

TW_REGISTER_COMPONENT(PathCreator)

namespace {
// A squared distance: cells one diagonal step apart give 2 and count as close, two units apart
// give 4 and need a full search.
constexpr float SHORT_DISTANCE_SQR = 3.0f;
} // namespace

void PathCreator::Reflect(engine::Fields& f)
{
    f("_mapHandler", _mapHandler);
    f("_endlessMode", _endlessMode);
}

void PathCreator::Awake()
{
    openList.clear();
    _annoyanceObjects.clear();
    _priorityAnnoyanceObjects.clear();
    ObjectPlacer* player = engine::FindObjectOfType<ObjectPlacer>();
    if (player) {
        player->OnObjectPlaced.Add(WhileAlive(*this, &PathCreator::ObjectPlaced));
    }
    // Entry 0 is always the player (an empty handle when the scene has none).
    _priorityAnnoyanceObjects.emplace_back(player ? &player->GetTransform() : nullptr);
}

void PathCreator::Start()
{
    if (!_mapHandler) return;
    std::vector<WorldObject*> objects;
    _mapHandler->FindInLevel(objects);
    for (WorldObject* o : objects) {
        if (o->AsMobTarget() == WorldObject::MobTarget::ESSENTIAL)
            _priorityAnnoyanceObjects.emplace_back(&o->GetTransform());
    }
}

// ---- Targets ----------------------------------------------------------------------------

void PathCreator::ObjectPlaced(WorldObject* worldObject)
{
    const WorldObject::MobTarget target = worldObject ? worldObject->AsMobTarget() : WorldObject::MobTarget::NONE;
    if (target == WorldObject::MobTarget::NONE) return;
    worldObject->OnObjectDestroyed.Add(WhileAlive(*this, &PathCreator::ObjectDestroyed));
    if (target == WorldObject::MobTarget::DECOY) _priorityAnnoyanceObjects.emplace_back(&worldObject->GetTransform());
    else _annoyanceObjects.emplace_back(&worldObject->GetTransform());
}

// Removes the target from whichever list holds it. Erasing keeps the order of the rest, which
// matters for the priority list, where entry 0 stands for the player.
void PathCreator::ObjectDestroyed(WorldObject* worldObject, GroundObject*)
{
    if (!worldObject) return;
    const engine::Ref<engine::Transform> target(&worldObject->GetTransform());
    for (auto* list : {&_annoyanceObjects, &_priorityAnnoyanceObjects}) {
        const auto it = std::find(list->begin(), list->end(), target);
        if (it != list->end()) list->erase(it);
    }
}

void PathCreator::TakeIfBetter(bool found, bool& bestFound)
{
    // A search that found nothing replaces the best so far; on equal counts the later wins.
    if (!bestFound || !found || !(_best.size() < _candidate.size())) {
        // Swapping keeps both buffers' memory for reuse. What lands in _candidate is stale, but
        // FindPath clears it first.
        _best.swap(_candidate);
        bestFound = found;
    }
}

// Picks a target in falling order of importance. A player within the radius is taken at once, even
// if no path is found. Next, towers within the radius compete by the number of cells in their
// paths. Priority entries are searched at any distance: the first one within the radius ends the
// choice, while those farther away compete with the best so far.
bool PathCreator::FindMinPath(const engine::Vec3& start, MobType mobType, Path& out)
{
    // Without a GameConfig the radius is 0, and as the test is strict, nothing counts as within
    // it.
    const float r2 = GameConfig::instance ? GameConfig::instance->Properties().DetectionRadiusSqr() : 0.0f;
    const auto within = [&](const engine::Transform& t) { return engine::Vec3::SqrDistance(start, t.Position()) < r2; };

    if (!_priorityAnnoyanceObjects.empty()) {
        if (engine::Transform* player = _priorityAnnoyanceObjects[0].Get(); player && within(*player))
            return FindPath(start, player->Position(), mobType, out);
    }
    bool bestFound = false;
    _best.clear();
    for (size_t i = 0; i < _annoyanceObjects.size(); ++i) {
        engine::Transform* tower = _annoyanceObjects[i].Get();
        if (!tower || !within(*tower)) continue;
        const bool found = FindPath(start, tower->Position(), mobType, _candidate);
        TakeIfBetter(found, bestFound);
    }
    // Only endless mode starts at entry 0, which makes the player a target at any distance.
    for (size_t i = _endlessMode ? 0 : 1; i < _priorityAnnoyanceObjects.size(); ++i) {
        engine::Transform* entry = _priorityAnnoyanceObjects[i].Get();
        if (!entry) break; // a destroyed entry ends the scan
        const bool found = FindPath(start, entry->Position(), mobType, _candidate);
        if (within(*entry)) {
            // An entry within the radius overrides the best path so far, even when its own search
            // failed.
            out.swap(_candidate);
            return found;
        }
        TakeIfBetter(found, bestFound);
    }
    // If nothing was searched, _best is still empty from the clear above, so the caller gets an
    // empty path and false.
    out.swap(_best);
    return bestFound;
}

// ---- Grid search ----------------------------------------------------------------------------

int32_t PathCreator::IndexOf(const GroundObject& cell) const
{
    return cell.GridPosition.x * _mapHandler->CountZ() + cell.GridPosition.y;
}

// Gets the tables ready for one search. Raising _search makes all older marks stale without
// clearing them: search 5 marks cells with 10 (open) and 11 (closed), and search 6, which uses 12
// and 13, takes both for untouched.
void PathCreator::PrepareMarks()
{
    const size_t cells = static_cast<size_t>(_mapHandler->CountX()) * static_cast<size_t>(_mapHandler->CountZ());
    // Handles compare by the object's life, so a new grid where an old one was counts as new.
    if (_tablesOf != _mapHandler || _cells.size() != cells) {
        _tablesOf = _mapHandler;
        _state.assign(cells, SearchCell{});
        _parent.assign(cells, -1);
        _cells.resize(cells);
        for (int32_t x = 0; x < _mapHandler->CountX(); ++x) {
            for (int32_t y = 0; y < _mapHandler->CountZ(); ++y) {
                GroundObject& cell = _mapHandler->Cell(x, y);
                _cells[static_cast<size_t>(IndexOf(cell))] = &cell;
            }
        }
        // The steps hold indices of the former grid. An empty _stepStart also tells FindPath to
        // build them again.
        for (int t = 0; t < MOB_TYPES; ++t) {
            _steps[t].clear();
            _stepStart[t].clear();
        }
        openList.assign(cells, 0);
    }
    // Marks hold twice the search number, so they wrap at half the range.
    if (++_search >= 0x7FFFFFFFu) {
        // The marks wrapped around: start them over.
        for (SearchCell& c : _state) c.Mark = 0;
        _search = 1;
    }
}

// Writes the steps of all cells into one array. Those of cell i run from start[i] up to start[i +
// 1]. A step is the neighbour's index doubled, plus 1 for a diagonal: cell 17 gives 34 from the
// side and 35 across a corner. Mob types are read only here, so a later change to them goes unseen
// until the tables are renewed, whereas busy flags are read during each search.
void PathCreator::BuildSteps(MobType mobType)
{
    const int t = static_cast<int>(mobType);
    std::vector<Step>& steps = _steps[t];
    std::vector<int32_t>& start = _stepStart[t];
    MapHandler::Neighbours neighbours;
    start.reserve(_cells.size() + 1);
    for (GroundObject* cell : _cells) {
        start.push_back(static_cast<int32_t>(steps.size()));
        _mapHandler->GetNeighbour(*cell, mobType, neighbours);
        for (int k = 0; k < neighbours.Count; ++k) {
            const GroundObject& n = *neighbours.Cells[static_cast<size_t>(k)];
            // A cell the kind may not enter is always skipped, so it is left out here.
            if (n.ContainsType(mobType))
                steps.push_back(static_cast<uint32_t>(IndexOf(n)) * 2 + (GetDistanceNodes(*cell, n) == 14 ? 1 : 0));
        }
    }
    // One entry beyond the last cell closes its range, and keeps the table non-empty even on a
    // grid without steps.
    start.push_back(static_cast<int32_t>(steps.size()));
}

bool PathCreator::FindPath(const engine::Vec3& start, const engine::Vec3& end, MobType mobType, Path& out)
{
    out.clear();
    if (!_mapHandler || !_mapHandler->HasGrid()) return false;
    GroundObject* s = _mapHandler->GetGroundFromPosition(start);
    GroundObject* e = _mapHandler->GetGroundFromPosition(end);
    if (!s || !e || s == e) return false;
    // A goal the kind may not enter is on no path, close by or not: a walking mob sent into a
    // rim or obstacle cell after a player at the edge stands in a wall and can be shut in
    // there for good by the cells that mobs beside it hold busy.
    if (!e->ContainsType(mobType)) return false;
    if (engine::Vec3::SqrDistance(start, end) < SHORT_DISTANCE_SQR) {
        // Close by: straight into the target's cell (the mob re-plans on arrival).
        out.push_back(s);
        out.push_back(e);
        return true;
    }
    PrepareMarks();
    const int t = static_cast<int>(mobType);
    if (t < 0 || t >= MOB_TYPES) return false;
    if (_stepStart[t].empty()) BuildSteps(mobType);
    const Step* steps = _steps[t].data();
    const int32_t* stepStart = _stepStart[t].data();
    const bool* busy = _mapHandler->BusyFlags();
    SearchCell* state = _state.data();
    int32_t* parent = _parent.data();
    const uint32_t opened = _search * 2, closed = opened + 1;
    const int32_t first = IndexOf(*s), goal = IndexOf(*e);
    _searchStart = first;

    // The open list never holds a cell twice, so it fits in one slot per cell.
    int32_t* open = openList.data();
    size_t head = 0, tail = 0;
    state[first] = {opened, 0};
    open[tail++] = first;
    while (head < tail) {
        const int32_t current = open[head++];
        state[current].Mark = closed;
        if (current == goal) {
            GeneratePath(s, e, out);
            return true;
        }
        const int32_t base = state[current].GCost;
        const Step* step = steps + stepStart[current];
        const Step* end = steps + stepStart[current + 1];
        for (; step != end; ++step) {
            const uint32_t n = *step >> 1;
            SearchCell& next = state[n];
            if (next.Mark == closed || busy[n]) continue;
            const int32_t g = base + 10 + 4 * static_cast<int32_t>(*step & 1u);
            const bool inOpen = next.Mark == opened;
            if (inOpen && g >= next.GCost) continue; // on equal cost the parent found first stays
            next.GCost = g;
            parent[n] = current;
            if (!inOpen) {
                next.Mark = opened;
                open[tail++] = static_cast<int32_t>(n);
            }
        }
    }
    return false;
}

int32_t PathCreator::SearchedIndexOf(const GroundObject* cell) const
{
    if (!cell || !_mapHandler || _tablesOf != _mapHandler) return -1;
    const int32_t index = IndexOf(*cell);
    // Comparing the pointer as well rejects a copy of a cell or one from another grid whose
    // position happens to fit.
    if (index < 0 || static_cast<size_t>(index) >= _cells.size() || _cells[static_cast<size_t>(index)] != cell) return -1;
    return index;
}

// Follows the parents from the end back to the start. The path therefore begins with the end cell,
// has the first step to take at its back and leaves out the start cell.
void PathCreator::GeneratePath(const GroundObject* startNode, const GroundObject* endNode, Path& out) const
{
    out.clear();
    const int32_t first = SearchedIndexOf(startNode);
    const int32_t last = SearchedIndexOf(endNode);
    if (first < 0 || last < 0) return;
    // Only cells the last search reached carry its parents; the chain ends at its start.
    const uint32_t opened = _search * 2;
    for (int32_t node = last; node != first; node = _parent[static_cast<size_t>(node)]) {
        // Clearing the low bit accepts open and closed marks alike. Meeting _searchStart here
        // means startNode is not on the chain, and the walk must stop because the search set no
        // parent for its own start.
        if ((_state[static_cast<size_t>(node)].Mark & ~1u) != opened || node == _searchStart) {
            out.clear();
            return;
        }
        out.push_back(_cells[static_cast<size_t>(node)]);
    }
}

// The cost of an unobstructed way between two cells: (0, 0) to (3, 1) is one diagonal and two
// straight steps, 14 + 20 = 34. For direct neighbours it is 10 or 14, which BuildSteps uses to
// recognise diagonals.
int32_t PathCreator::GetDistanceNodes(const GroundObject& node1, const GroundObject& node2)
{
    const int32_t dx = std::abs(node1.GridPosition.x - node2.GridPosition.x);
    const int32_t dy = std::abs(node1.GridPosition.y - node2.GridPosition.y);
    const int32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return 14 * lo + 10 * (hi - lo);
}

} // namespace game
