/*
 * Ties the base multiplier to a store entry named after the specific key, so that loading and
 * raising meet at the same entry.
 */
#include "game/economy/TowerParamsMultiplier.h"

#include "engine/reflect/Fields.h"
#include "game/services/Progress.h"

namespace game {

TW_REGISTER_COMPONENT(TowerParamsMultiplier)

void TowerParamsMultiplier::Reflect(engine::Fields& f)
{
    StatMultiplier::Reflect(f);
    f("_specificKey", _specificKey);
}

// The specific key must be filled in before this runs, because the entry's name is built from it.
void TowerParamsMultiplier::Awake() { LoadParams(); }

std::string TowerParamsMultiplier::GetTypeName() const { return Progress::MultiplierName(_specificKey); }

void TowerParamsMultiplier::IncreaseBy(float amount, const std::string&) { StatMultiplier::IncreaseBy(amount, GetTypeName()); }

void TowerParamsMultiplier::LoadParams() { Load(GetTypeName()); }

} // namespace game
