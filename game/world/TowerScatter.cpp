/*
 * Start works in two passes: it first lists the cells that are still free, then puts a copy of a
 * template on cells picked at an even stride through that list. A switched-off trigger marks a
 * cell as taken.
 */
#include "game/world/TowerScatter.h"

#include "engine/reflect/Fields.h"
#include "engine/scene/SceneManager.h"
#include "game/placeable/WorldObject.h"

namespace game {

TW_REGISTER_COMPONENT(TowerScatter)

void TowerScatter::Reflect(engine::Fields& f)
{
    f("_mapHandler", _mapHandler);
    f("_towers", _towers);
    f("_count", _count).Range(0, MAX_COUNT);
}

void TowerScatter::Start()
{
    if (!_mapHandler || _towers.empty() || _count <= 0) return;
    std::vector<GroundObject*> free;
    for (int32_t x = 0; x < _mapHandler->CountX(); ++x) {
        for (int32_t y = 0; y < _mapHandler->CountZ(); ++y) {
            GroundObject& cell = _mapHandler->Cell(x, y);
            if (cell.ContainsType(MobType::WALKING) && cell.Trigger && cell.Trigger->Enabled() && cell.MapObject)
                free.push_back(&cell);
        }
    }
    // With no free cell this is 0, so the loop and its division by count are never reached.
    const size_t count = std::min(free.size(), static_cast<size_t>(_count));
    for (size_t i = 0; i < count; ++i) {
        const engine::GameObject* original = _towers[i % _towers.size()].Get();
        if (!original) continue;
        // As count is at most the list's size, no cell is picked twice: 10 free cells and 4 towers
        // give indices 0, 2, 5 and 7.
        GroundObject& cell = *free[i * free.size() / count];
        engine::GameObject& tower = engine::Instantiate(*original, _mapHandler->LevelParent());
        // A unit-high model stands on the cell: its centre half its height above the cell.
        const float lift = tower.GetTransform().LocalScale().y * 0.5f;
        tower.GetTransform().SetPosition(cell.MapObject->GetTransform().Position() + engine::Vec3{0.0f, lift, 0.0f});
        cell.Trigger->SetEnabled(false);
        if (auto* placed = tower.GetComponent<WorldObject>()) placed->SetGround(&cell);
    }
}

} // namespace game
