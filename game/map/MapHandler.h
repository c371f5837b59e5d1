#pragma once

#include "engine/core/Vec3.h"
#include "engine/core/Vec3i.h"
#include "engine/reflect/Fields.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/Transform.h"
#include "game/map/GroundObject.h"

#include <array>
#include <memory>
#include <vector>

namespace game {

class LevelIcon;
class LevelPoint;

// The ground grid of a level scene. It places the stage layout under its parent, lays a grid
// of cells over the area between the layout's two border points, classifies each cell with
// two sphere queries (ground below, something standing on it) and answers which cell lies
// under a position or belongs to a trigger, and which cells neighbour a cell.
class MapHandler final : public engine::Component {
    TW_COMPONENT(MapHandler)

public:
    // At most eight candidates of one path step.
    struct Neighbours {
        std::array<GroundObject*, 8> Cells{};
        int Count = 0;
        void Add(GroundObject* cell) { Cells[static_cast<size_t>(Count++)] = cell; }
    };

    void Initialize();
    void SetLevel(engine::GameObject* levelPrefab);
    void SetLevelPrefab(engine::GameObject* levelPrefab) { _levelPrefab = levelPrefab; }
    // For handlers made in code (tools, tests): where the layout goes (the grid moves it) and
    // which layers the cell probes see. Set both before SetLevel.
    void SetLevelParent(engine::Transform* levelParent) { _levelParent = levelParent; }
    void SetGroundMask(engine::LayerMask groundMask) { _groundMask = groundMask; }

    // The cell under a world position; none outside the grid.
    GroundObject* GetGroundFromPosition(const engine::Vec3& pos);
    static engine::Vec3i RoundPositionToInt(const engine::Vec3& position);
    GroundObject* GetGroundObjectByTrigger(const engine::Collider* collider);
    // The candidate next cells of a path step, with the corner rule for diagonals.
    std::vector<GroundObject*> GetNeighbour(const GroundObject& groundObject, MobType mobType);
    // The same into a caller's buffer, without allocating.
    void GetNeighbour(const GroundObject& groundObject, MobType mobType, Neighbours& out);

    bool HasGrid() const { return _hasGrid; }
    int32_t CountX() const { return _countX; }
    int32_t CountZ() const { return _countZ; }
    GroundObject& Cell(int32_t x, int32_t y) { return _cells[static_cast<size_t>(x) * static_cast<size_t>(_countZ) + static_cast<size_t>(y)]; }
    const GroundObject& Cell(int32_t x, int32_t y) const
    {
        return _cells[static_cast<size_t>(x) * static_cast<size_t>(_countZ) + static_cast<size_t>(y)];
    }
    engine::Vec3 GridSize() const { return _rightUpPoint - _leftDownPoint; }
    // The ground's corners in the world, at the inner edges of the grid's rim of blocked
    // cells; false without a grid.
    bool GroundBounds(engine::Vec3& min, engine::Vec3& max) const;
    const engine::Vec3& LeftDownPoint() const { return _leftDownPoint; }
    const engine::Vec3& RightUpPoint() const { return _rightUpPoint; }
    engine::GameObject* Layout() const { return _layout.Get(); }
    // The cells' busy flags side by side, cell (x, y) at x * CountZ() + y.
    const bool* BusyFlags() const { return _busy.get(); }
    engine::Transform* LevelParent() const { return _levelParent.Get(); }

    void GetLevelPoints(std::vector<LevelPoint*>& out) const;
    LevelIcon* GetLevelIcon() const;
    // Active components of a type below the level parent, in scene-tree order.
    template <class T>
    void FindInLevel(std::vector<T*>& out) const
    {
        if (_levelParent) _levelParent->GetGameObject().GetComponentsInChildren<T>(out);
    }

    void Reflect(engine::Fields& f) override;
    void Awake() override;

private:
    engine::Vec3 GetLeftDownPoint(const engine::Vec3& first, const engine::Vec3& second) const;
    engine::Vec3 GetUpRightPoint(const engine::Vec3& first, const engine::Vec3& second) const;
    float GetMaxBlockSize(const engine::GameObject& layout) const;
    void CreateTriggersGrid(const engine::Vec3& leftDownPoint, const engine::Vec3& rightUpPoint, float blockSize);
    // Neighbour lookups never return row 0 or column 0 (their lower bound is 1).
    bool InNeighbourBounds(int32_t x, int32_t y) const { return x >= 1 && y >= 1 && x < _countX && y < _countZ; }

    engine::Ref<engine::Transform> _levelParent;
    engine::Ref<engine::GameObject> _levelPrefab;
    engine::LayerMask _groundMask;
    engine::Vec3 _leftDownPoint;
    engine::Vec3 _rightUpPoint;
    std::vector<GroundObject> _cells;
    std::shared_ptr<bool[]> _busy;
    int32_t _countX = 0;
    int32_t _countZ = 0;
    bool _hasGrid = false;
    bool _placed = false; // a layout has been placed: later calls of Initialize do nothing
    std::array<int32_t, 10> _sides{};
    engine::Ref<engine::GameObject> _layout;
};

} // namespace game
