#pragma once

#include "game/placeable/HealthHandler.h"
#include "game/placeable/WorldObject.h"

namespace game {

// Forwards damage to the tower's WorldObject and shows its durability on the bar.
class TowerHealthHandler final : public HealthHandler {
    TW_COMPONENT(TowerHealthHandler)

public:
    void DoDamage(float amount, bool showText) override;
    void Start() override;

private:
    engine::Ref<WorldObject> _worldObject;
};

} // namespace game
