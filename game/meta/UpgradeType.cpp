/*
 * Gives each field of an upgrade the name it is reflected under; renaming one here breaks its
 * match with the authored list.
 */
#include "game/meta/UpgradeType.h"

#include "game/ui/InventoryItemUI.h"

namespace game {

void UpgradeType::Reflect(engine::Fields& f)
{
    f("StatMultiplier", StatMultiplier);
    f("UpgradePanel", UpgradePanel);
    f("Cost", Cost);
    f("RequiredPlayerLevel", RequiredPlayerLevel);
    f("MaxLevel", MaxLevel);
    f("StartCost", StartCost);
    f("CostMultiplier", CostMultiplier);
    f("DeltaStatMultiplier", DeltaStatMultiplier);
    f("Name", Name);
}

} // namespace game
