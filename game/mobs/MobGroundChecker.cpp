/*
 * Follows the walkable cell under the mob through trigger contacts and moves the busy mark along
 * with it.
 */
#include "game/mobs/MobGroundChecker.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

namespace game {

TW_REGISTER_COMPONENT(MobGroundChecker)

namespace {
constexpr int WALKABLE_LAYER = 9;
}

void MobGroundChecker::OnTriggerStay(engine::Collider& other)
{
    if (other.GetGameObject().Layer() != WALKABLE_LAYER) return;
    MapGroundObject* cell = other.GetComponent<MapGroundObject>();
    // The mob's own marked cell is busy too, so standing still on it ends here and changes
    // nothing.
    if (!cell || cell->Busy()) return;
    if (!_currentObject) {
        _currentObject = cell;
    } else if (_currentObject.Get() != cell) {
        _currentObject->SetBusy(false);
        _currentObject = cell;
        cell->SetBusy(true);
    }
}

void MobGroundChecker::OnDestroy()
{
    if (_currentObject) _currentObject->SetBusy(false);
}

} // namespace game
