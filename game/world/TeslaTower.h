#pragma once

#include "engine/scene/Transform.h"
#include "game/world/CycleTower.h"
#include "game/world/TeslaLine.h"

namespace game {

// Zaps every mob in range once per cool-down: the hit, and a lightning line from its first
// point to the mob taken from the TeslaPool. An empty pool only means no line is drawn.
class TeslaTower final : public CycleTower {
    TW_COMPONENT(TeslaTower)

public:
    void Reflect(engine::Fields& f) override;

protected:
    void Attack() override;

private:
    // Authored with the template but not read: the lines come from the TeslaPool.
    engine::Ref<TeslaLine> _teslaLinePrefab;
    // Where each line starts; the tower's own position without one.
    engine::Ref<engine::Transform> _firstPoint;
};

} // namespace game
