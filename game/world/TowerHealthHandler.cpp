/*
 * Passes damage on to the WorldObject found in Start, then shows the durability that is left;
 * without a WorldObject only the base class handles the hit.
 */
#include "game/world/TowerHealthHandler.h"

namespace game {

TW_REGISTER_COMPONENT(TowerHealthHandler)

void TowerHealthHandler::Start()
{
    _worldObject = GetComponent<WorldObject>();
    if (_healthSlider && _worldObject) _healthSlider->maxValue = _worldObject->Durability();
}

void TowerHealthHandler::DoDamage(float amount, bool showText)
{
    HealthHandler::DoDamage(amount, showText);
    if (!_worldObject) return;
    _worldObject->DoDamage(amount);
    SetHealthUI(_worldObject->Durability());
}

} // namespace game
