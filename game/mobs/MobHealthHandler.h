#pragma once

#include "engine/core/Rgba.h"
#include "engine/routine/Routine.h"
#include "game/mobs/MobBase.h"
#include "game/placeable/HealthHandler.h"

namespace game {

// Where every hit on a mob arrives: the damage number, the mob's health, a white flash of its
// outline and the health bar.
class MobHealthHandler final : public HealthHandler {
    TW_COMPONENT(MobHealthHandler)

public:
    void DoDamage(float amount, bool showText) override;
    void Blink();
    void MobDestroyed(MobBase* mobBase);
    const engine::Rgba& OutlineColor() const { return _outlineColor; }

    void Start() override;

private:
    engine::Routine Flashing();

    engine::Ref<MobBase> _mobBase;
    engine::Rgba _outlineColor = engine::Rgba::White();
    engine::RoutineHandle _flash;
};

} // namespace game
