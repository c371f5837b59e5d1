#pragma once

#include "game/world/BonusObject.h"

namespace game {

// Health: `_percent` of the player's maximum, never above it, taken by a body with a
// PlayerHealthHandler. Shows no amount.
class HealthBonus final : public BonusObject {
    TW_COMPONENT(HealthBonus)

public:
    // The share of the maximum it restores: `_percent` / 100.
    float HealthPercent() const { return static_cast<float>(_percent) / 100.0f; }

    void Reflect(engine::Fields& f) override;

protected:
    bool PickUp(engine::GameObject& collector) override;

private:
    int32_t _percent = 0;
};

} // namespace game
