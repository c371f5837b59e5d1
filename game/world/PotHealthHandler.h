#pragma once

#include "game/placeable/HealthHandler.h"

#include <cstdint>

namespace game {

// A pot's health: it counts hits, not damage. Every hit, whatever its amount (negative and
// zero included), takes one of the two hits a pot has; at none left it asks the pot on the
// same object to break, and every later hit asks again. No damage number, no health bar.
class PotHealthHandler final : public HealthHandler {
    TW_COMPONENT(PotHealthHandler)

public:
    static constexpr int32_t HITS = 2;

    void DoDamage(float amount, bool showText) override;
    int32_t HitsLeft() const { return _health; }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    int32_t _health = HITS;
};

} // namespace game
