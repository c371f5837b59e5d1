/*
 * Places a stage layout in the scene, lays a grid of cells over it and answers lookups on that
 * grid. Awake and SetLevel both lead to Initialize, which does its work once, as soon as a layout
 * and a level parent are both set: it finds the corners and the block size, has CreateTriggersGrid
 * build the cells, then moves the level parent to bring the grid's start to the world origin. The
 * lookups read the shared _cells, _countX and _countZ, and GetNeighbour also needs the offsets
 * that Awake fills in.
 */
#include "game/map/MapHandler.h"

#include "engine/core/MathUtil.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "game/services/LevelIcon.h"
#include "game/map/BorderPoint.h"
#include "game/map/LevelPoint.h"
#include "game/map/MapGroundObject.h"
#include "game/placeable/WorldObject.h"

#include <algorithm>
#include <cmath>

namespace game {

TW_REGISTER_COMPONENT(MapHandler)

namespace {
constexpr int BLOCKED_LAYER = 8;
constexpr int WALKABLE_LAYER = 9;
constexpr float PROBE_RADIUS = 0.3f;
// Twice PROBE_RADIUS, so the upper sphere begins where the lower one ends.
constexpr float ABOVE_OFFSET = 0.6f;
} // namespace

using engine::Vec3;

void MapHandler::Reflect(engine::Fields& f)
{
    f("_levelParent", _levelParent);
    f("_levelPrefab", _levelPrefab);
    f("_groundMask", _groundMask);
}

void MapHandler::Awake()
{
    // The x, y steps of the four sides as a ring: left, up, right, down, then left again. Two
    // steps in a row add up to the diagonal between them; the repeated first pair gives the one
    // between down and left.
    _sides = {-1, 0, 0, 1, 1, 0, 0, -1, -1, 0};
    Initialize();
}

void MapHandler::SetLevel(engine::GameObject* levelPrefab)
{
    _levelPrefab = levelPrefab;
    Initialize();
}

void MapHandler::Initialize()
{
    // Returning before _placed is set leaves the way open: a handler that wakes without a layout
    // can still get one through SetLevel.
    if (_placed || !_levelPrefab || !_levelParent) return;
    // Whichever call first finds a layout places it, whether or not it gives a grid.
    _placed = true;
    engine::GameObject* layout = _levelPrefab.Get();
    // A template (no parent) is copied under the level parent with its authored local
    // placement; an object already in the scene is used as it is.
    if (!layout->GetTransform().Parent()) layout = &engine::Instantiate(*layout, _levelParent.Get());
    _layout = layout;

    std::vector<WorldObject*> worldObjects;
    layout->GetComponentsInChildren<WorldObject>(worldObjects);
    for (WorldObject* w : worldObjects) w->InitLayer();

    std::vector<BorderPoint*> borders;
    layout->GetComponentsInChildren<BorderPoint>(borders);
    // Without two borders the layout stays placed but gets no grid, and the level parent is not
    // moved.
    if (borders.size() < 2) return;
    for (BorderPoint* b : borders) {
        if (auto* renderer = b->GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
    }
    const Vec3 first = borders[0]->GetTransform().Position();
    const Vec3 second = borders[1]->GetTransform().Position();
    // Taken before the level parent moves and not updated afterwards, so the stored corners keep
    // the coordinates from before the shift.
    _leftDownPoint = GetLeftDownPoint(first, second);
    _rightUpPoint = GetUpRightPoint(first, second);
    const float blockSize = GetMaxBlockSize(*layout);
    CreateTriggersGrid(_leftDownPoint, _rightUpPoint, blockSize);

    engine::Transform& parent = *_levelParent;
    // The cells hang below the level parent and move with it. A corner at x = -4, z = 6 shifts
    // everything by +4 and -6, so cell (0, 0) ends up near x = 0, z = 0, before any icon offset is
    // added.
    parent.SetPosition(parent.Position() + Vec3{-_leftDownPoint.x, 0.0f, -_leftDownPoint.z});
    if (const auto* icon = layout->GetComponent<LevelIcon>()) parent.SetPosition(parent.Position() + icon->Offset);
}

Vec3 MapHandler::GetLeftDownPoint(const Vec3& first, const Vec3& second) const
{
    // Only x decides; on equal x the second point is taken.
    const Vec3& p = first.x < second.x ? first : second;
    // One unit outward from the border: borders at (0, 0, 0) and (10, 0, 8) give the corners (-1,
    // 0, -1) and (11, 0, 9).
    return p - Vec3{1.0f, 0.0f, 1.0f};
}

Vec3 MapHandler::GetUpRightPoint(const Vec3& first, const Vec3& second) const
{
    const Vec3& p = first.x > second.x ? first : second;
    return p + Vec3{1.0f, 0.0f, 1.0f};
}

float MapHandler::GetMaxBlockSize(const engine::GameObject& layout) const
{
    const int mapBlock = engine::Layers::NameToLayer("MapBlock");
    float size = 0.0f;
    // Only direct children count, by their y scale. A result of 0 means no block was found, and
    // CreateTriggersGrid then makes no cells.
    for (const engine::Transform* child : layout.GetTransform().Children()) {
        if (child->GetGameObject().Layer() == mapBlock && child->LocalScale().y > size) size = child->LocalScale().y;
    }
    return size;
}

bool MapHandler::GroundBounds(Vec3& min, Vec3& max) const
{
    // With fewer than 3 cells along an axis there is only rim and no ground between.
    if (!_hasGrid || _countX < 3 || _countZ < 3) return false;
    const engine::BoxCollider* first = Cell(0, 0).Trigger.Get();
    const engine::BoxCollider* last = Cell(_countX - 1, _countZ - 1).Trigger.Get();
    if (!first || !last) return false;
    const Vec3 a = first->GetTransform().Position(), b = last->GetTransform().Position();
    // Half a cell inward from the corner cells' centres is the rim's inner edge: centres at 0 and
    // 12 with cells of size 1 give 0.5 to 11.5. The live transforms are read, so the result
    // follows the level parent.
    const float half = first->GetTransform().LossyScale().x * 0.5f;
    min = {std::min(a.x, b.x) + half, std::min(a.y, b.y), std::min(a.z, b.z) + half};
    max = {std::max(a.x, b.x) - half, std::max(a.y, b.y), std::max(a.z, b.z) - half};
    return true;
}

engine::Vec3i MapHandler::RoundPositionToInt(const Vec3& position)
{
    return {engine::RoundToIntSaturated(position.x), engine::RoundToIntSaturated(position.y),
            engine::RoundToIntSaturated(position.z)};
}

void MapHandler::CreateTriggersGrid(const Vec3& leftDownPoint, const Vec3& rightUpPoint, float blockSize)
{
    engine::Scene& scene = GetGameObject().GetScene();
    engine::GameObject& triggers = scene.CreateObject("Triggers");
    triggers.GetTransform().SetParent(_levelParent.Get(), true);
    engine::Transform& frame = triggers.GetTransform();

    _cells.clear();
    if (blockSize <= 0.0f) return; // no blocks: no cells
    const engine::Vec3i a = RoundPositionToInt(leftDownPoint);
    const engine::Vec3i b = RoundPositionToInt(rightUpPoint);
    // The whole blocks that fit, plus one for the starting cell: from -1 to 11 there are 13 cells
    // at size 1, while at size 5 12 / 5 = 2.4 gives 3 cells, the last at 9.
    const int32_t nx = static_cast<int32_t>(std::trunc(static_cast<float>(std::abs(a.x - b.x)) / blockSize)) + 1;
    const int32_t nz = static_cast<int32_t>(std::trunc(static_cast<float>(std::abs(a.z - b.z)) / blockSize)) + 1;
    const float stepX = a.x > b.x ? -blockSize : blockSize;
    const float stepZ = a.z > b.z ? -blockSize : blockSize;
    _cells.reserve(static_cast<size_t>(nx) * static_cast<size_t>(nz));
    // Room for one hit is enough, since only hit or no hit matters.
    engine::Collider* probe[1];

    // Keep x outside and z inside: Cell finds a cell at x * _countZ + y, which relies on this
    // order of push_back.
    for (int32_t i = 0; i < nx; ++i) {
        const float x = static_cast<float>(a.x) + static_cast<float>(i) * stepX;
        for (int32_t j = 0; j < nz; ++j) {
            const float z = static_cast<float>(a.z) + static_cast<float>(j) * stepZ;
            const Vec3 p{x, leftDownPoint.y + 0.5f, z};
            const Vec3 world = frame.TransformPoint(p);
            const int ground = engine::Physics::OverlapSphere(world, PROBE_RADIUS, probe, 1, _groundMask);
            const int above =
                engine::Physics::OverlapSphere(world + Vec3{0.0f, ABOVE_OFFSET, 0.0f}, PROBE_RADIUS, probe, 1, _groundMask);

            // Built switched off, so the collider joins the physics world once, as it ends up.
            engine::GameObject& cellObject = scene.CreateObject("Cell", &frame);
            cellObject.SetActive(false);
            cellObject.GetTransform().SetLocalScale({blockSize, blockSize, blockSize});
            cellObject.GetTransform().SetLocalPosition(p);
            auto* occupancy = cellObject.AddComponent<MapGroundObject>();
            auto* box = cellObject.AddComponent<engine::BoxCollider>();

            GroundObject cell;
            cell.Trigger = box;
            cell.GridPosition = {i, j};
            cell.MapObject = occupancy;
            // The rim is blocked whatever the probes found, and something above outweighs ground
            // below. Ground with nothing above is open to both kinds of mob; a cell with neither
            // is a gap that only flying ones may cross.
            const bool rim = i == 0 || i == nx - 1 || j == 0 || j == nz - 1;
            if (rim || above > 0) {
                cellObject.SetLayer(BLOCKED_LAYER);
                cell.mobTypes = {MobType::NONE, MobType::NONE};
            } else if (ground > 0) {
                box->SetTrigger(true);
                cellObject.SetLayer(WALKABLE_LAYER);
                cell.mobTypes = {MobType::WALKING, MobType::FLYING};
            } else {
                cellObject.SetLayer(BLOCKED_LAYER);
                cell.mobTypes = {MobType::FLYING, MobType::NONE};
            }
            cellObject.SetActive(true);
            _cells.push_back(cell);
        }
    }
    _countX = nx;
    _countZ = nz;
    // Made once the number of cells is final. Slot k belongs to _cells[k], so the flags share
    // Cell's index.
    _busy = std::make_shared<bool[]>(_cells.size());
    for (size_t k = 0; k < _cells.size(); ++k) {
        if (MapGroundObject* occupancy = _cells[k].MapObject.Get()) occupancy->UseSlot(_busy, k);
    }
    _hasGrid = true;
}

GroundObject* MapHandler::GetGroundFromPosition(const Vec3& pos)
{
    // The rounded coordinates serve directly as indices, which presumes cells 1 unit apart
    // starting at the world origin: x = 2.4 is column 2, while x = -0.6 rounds to -1 and gives
    // null.
    const engine::Vec3i r = RoundPositionToInt(pos);
    if (!_hasGrid || r.x < 0 || r.z < 0 || r.x >= _countX || r.z >= _countZ) return nullptr;
    return &Cell(r.x, r.z);
}

GroundObject* MapHandler::GetGroundObjectByTrigger(const engine::Collider* collider)
{
    // Without this, null would match a cell whose Trigger is gone.
    if (!collider) return nullptr;
    for (GroundObject& cell : _cells) {
        if (cell.Trigger.Get() == collider) return &cell;
    }
    return nullptr;
}

void MapHandler::GetNeighbour(const GroundObject& groundObject, MobType mobType, Neighbours& out)
{
    out.Count = 0;
    int run = 0;
    const engine::Vec2i c = groundObject.GridPosition;
    for (int k = 0; k < 5; ++k) {
        const int32_t nx = c.x + _sides[static_cast<size_t>(2 * k)];
        const int32_t ny = c.y + _sides[static_cast<size_t>(2 * k + 1)];
        if (!InNeighbourBounds(nx, ny)) continue;
        GroundObject& n = Cell(nx, ny);
        const bool open = n.ContainsType(mobType);
        // A side is handed out even when it refuses mobType, and diagonals are not tested for the
        // type themselves, so the caller has to check type and busy flag. The fifth round repeats
        // the first side and adds only a diagonal.
        if (k < 4) out.Add(&n);
        if (open) {
            run = 0;
        } else if (++run == 2) {
            // Two refusing sides in a row: no diagonal between them.
            run = 0;
            continue;
        }
        // This side plus the one before it is the diagonal between them: up (0, 1) and left (-1,
        // 0) give (-1, 1). Four sides and four diagonals at most fill the 8 places in Neighbours.
        if (k >= 1) {
            const int32_t dx = nx + _sides[static_cast<size_t>(2 * k - 2)];
            const int32_t dy = ny + _sides[static_cast<size_t>(2 * k - 1)];
            if (InNeighbourBounds(dx, dy)) out.Add(&Cell(dx, dy));
        }
    }
}

std::vector<GroundObject*> MapHandler::GetNeighbour(const GroundObject& groundObject, MobType mobType)
{
    Neighbours n;
    GetNeighbour(groundObject, mobType, n);
    // The pointers lead into _cells, so they are the grid's own cells and not copies.
    return {n.Cells.begin(), n.Cells.begin() + n.Count};
}

void MapHandler::GetLevelPoints(std::vector<LevelPoint*>& out) const { FindInLevel(out); }

LevelIcon* MapHandler::GetLevelIcon() const
{
    // Searches from the level parent down, while Initialize takes the offset only from an icon on
    // the layout object itself.
    return _levelParent ? _levelParent->GetGameObject().GetComponentInChildren<LevelIcon>() : nullptr;
}

} // namespace game
