#pragma once

#include "engine/core/CallbackList.h"
#include "game/placeable/HealthHandler.h"

namespace game {

// The player's health: hits from mobs take it down (with a haptic pulse each), pickups
// raise it up to the maximum, and a hit that leaves 0 or less kills: OnPlayerDead, the state
// machine stops, the death animation plays and the body goes limp.
class PlayerHealthHandler final : public HealthHandler {
    TW_COMPONENT(PlayerHealthHandler)

public:
    engine::CallbackList<> OnPlayerDead;

    void DoDamage(float amount, bool showText) override;
    // Health x (1 + multiplier); called while the stage is set up, before the first frame,
    // so the maximum taken then includes it.
    void IncreaseHealthBy(float multiplier);
    // A health pickup: `healthPercent` (a fraction) of the maximum, never above it.
    void AddHealth(float healthPercent);

    float Health() const { return _health; }
    float MaxHealth() const { return _stockHealth; }
    bool IsDead() const { return _health <= 0.0f; }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    void Die();

    float _health = 100.0f;
    float _stockHealth = 100.0f;
};

} // namespace game
