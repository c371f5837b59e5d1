#include "game/map/PathCreator.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/flow/GameConfig.h"
#include "game/player/PlayerController.h"
#include "game/player/PlayerInventory.h"
#include "game/world/DummyTower.h"
#include "game/world/EssentialObject.h"
#include "game/world/TowerBase.h"

#include <algorithm>
#include <cstdlib>

namespace game {

TW_REGISTER_COMPONENT(PathCreator)

namespace {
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
    PlayerController* player = engine::FindObjectOfType<PlayerController>();
    if (player) {
        if (auto* inventory = player->GetComponent<PlayerInventory>()) {
            engine::Ref<PathCreator> self(this);
            inventory->OnObjectPlaced.Add([self](WorldObject* placed) {
                if (self) self->ObjectPlaced(placed);
            });
        }
    }
    // Entry 0 is always the player (an empty handle when the scene has none).
    _priorityAnnoyanceObjects.emplace_back(player ? &player->GetTransform() : nullptr);
}

void PathCreator::Start()
{
    if (!_mapHandler) return;
    std::vector<EssentialObject*> essentials;
    _mapHandler->FindInLevel(essentials);
    for (EssentialObject* e : essentials) _priorityAnnoyanceObjects.emplace_back(&e->GetTransform());
}

// ---- Targets ----------------------------------------------------------------------------

void PathCreator::ObjectPlaced(WorldObject* worldObject)
{
    auto* tower = dynamic_cast<TowerBase*>(worldObject);
    if (!tower || tower->Type() == TowerType::TRAP) return;
    engine::Ref<PathCreator> self(this);
    tower->OnObjectDestroyed.Add([self](WorldObject* o, GroundObject* g) {
        if (self) self->ObjectDestroyed(o, g);
    });
    if (dynamic_cast<DummyTower*>(tower)) _priorityAnnoyanceObjects.emplace_back(&tower->GetTransform());
    else _annoyanceObjects.emplace_back(&tower->GetTransform());
}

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
        _best.swap(_candidate);
        bestFound = found;
    }
}

bool PathCreator::FindMinPath(const engine::Vec3& start, MobType mobType, Path& out)
{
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
    for (size_t i = _endlessMode ? 0 : 1; i < _priorityAnnoyanceObjects.size(); ++i) {
        engine::Transform* entry = _priorityAnnoyanceObjects[i].Get();
        if (!entry) break; // a destroyed entry ends the scan
        const bool found = FindPath(start, entry->Position(), mobType, _candidate);
        if (within(*entry)) {
            out.swap(_candidate);
            return found;
        }
        TakeIfBetter(found, bestFound);
    }
    out.swap(_best);
    return bestFound;
}

// ---- Grid search ----------------------------------------------------------------------------

size_t PathCreator::IndexOf(const GroundObject& cell) const
{
    return static_cast<size_t>(cell.GridPosition.x) * static_cast<size_t>(_mapHandler->CountZ()) +
           static_cast<size_t>(cell.GridPosition.y);
}

void PathCreator::PrepareMarks()
{
    const size_t cells = static_cast<size_t>(_mapHandler->CountX()) * static_cast<size_t>(_mapHandler->CountZ());
    if (_openMark.size() != cells) {
        _openMark.assign(cells, 0);
        _closeMark.assign(cells, 0);
        openList.reserve(cells);
    }
    if (++_search == 0) {
        // The marks wrapped around: start them over.
        std::fill(_openMark.begin(), _openMark.end(), 0);
        std::fill(_closeMark.begin(), _closeMark.end(), 0);
        _search = 1;
    }
}

bool PathCreator::FindPath(const engine::Vec3& start, const engine::Vec3& end, MobType mobType, Path& out)
{
    out.clear();
    if (!_mapHandler || !_mapHandler->HasGrid()) return false;
    GroundObject* s = _mapHandler->GetGroundFromPosition(start);
    GroundObject* e = _mapHandler->GetGroundFromPosition(end);
    if (!s || !e || s == e) return false;
    if (engine::Vec3::SqrDistance(start, end) < SHORT_DISTANCE_SQR) {
        // Close by: straight into the target's cell (the mob re-plans on arrival).
        out.push_back(s);
        out.push_back(e);
        return true;
    }
    PrepareMarks();
    openList.clear();
    size_t head = 0;
    // Costs of a search are all measured from its start; starting from 0 keeps them small
    // however many searches ran before (the choices are the same from any start value).
    s->GCost = 0;
    openList.push_back(s);
    _openMark[IndexOf(*s)] = _search;
    while (head < openList.size()) {
        GroundObject* current = openList[head++];
        _closeMark[IndexOf(*current)] = _search;
        if (current == e) {
            GeneratePath(s, e, out);
            return true;
        }
        _mapHandler->GetNeighbour(*current, mobType, _neighbours);
        for (int k = 0; k < _neighbours.Count; ++k) {
            GroundObject* n = _neighbours.Cells[static_cast<size_t>(k)];
            const size_t index = IndexOf(*n);
            if ((n->MapObject && n->MapObject->Busy) || !n->ContainsType(mobType) || _closeMark[index] == _search) continue;
            const int32_t g = current->GCost + GetDistanceNodes(*current, *n);
            const bool inOpen = _openMark[index] == _search;
            if (g >= n->GCost && inOpen) continue; // on equal cost the parent found first stays
            n->GCost = g;
            n->HCost = GetDistanceNodes(*n, *e);
            n->Parent = current;
            if (!inOpen) {
                openList.push_back(n);
                _openMark[index] = _search;
            }
        }
    }
    return false;
}

void PathCreator::GeneratePath(GroundObject* startNode, GroundObject* endNode, Path& out)
{
    out.clear();
    for (GroundObject* node = endNode; node && node != startNode; node = node->Parent) out.push_back(node);
}

int32_t PathCreator::GetDistanceNodes(const GroundObject& node1, const GroundObject& node2)
{
    const int32_t dx = std::abs(node1.GridPosition.x - node2.GridPosition.x);
    const int32_t dy = std::abs(node1.GridPosition.y - node2.GridPosition.y);
    const int32_t lo = std::min(dx, dy), hi = std::max(dx, dy);
    return 14 * lo + 10 * (hi - lo);
}

} // namespace game
