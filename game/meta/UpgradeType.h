#pragma once

#include "engine/reflect/Fields.h"
#include "game/economy/StatMultiplier.h"
#include "engine/object/Ref.h"

#include <cstdint>
#include <string>

namespace game {

class InventoryItemUI;

// One upgrade of the game: the multiplier it raises (the StatMultiplier on a tower template,
// which names the tower kind), its price rule and its cap. The panel and the level-dependent
// cap are set when the tower is offered in a scene.
class UpgradeType {
public:
    engine::Ref<game::StatMultiplier> StatMultiplier;
    engine::Ref<InventoryItemUI> UpgradePanel;
    // The current price.
    int32_t Cost = 0;
    // The lowest "CurrentLevel" at which the panel is shown.
    int32_t RequiredPlayerLevel = 0;
    // The authored base cap; the level-dependent cap once offered.
    int32_t MaxLevel = 0;
    // The price of the first purchase and the base of the price rule.
    int32_t StartCost = 0;
    // The price rise per level bought.
    float CostMultiplier = 0.0f;
    // What each purchase adds to the multiplier.
    float DeltaStatMultiplier = 0.0f;
    // For the people who author the list; nothing reads it.
    std::string Name;

    void Reflect(engine::Fields& f);
};

} // namespace game
