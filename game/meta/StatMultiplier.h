#pragma once

#include "engine/scene/Component.h"

#include <string>

namespace game {

// A stored multiplier of something the player can upgrade (a tower kind, the player's
// attack): a single float that starts at 1. What reads it multiplies its own values by it.
class StatMultiplier : public engine::Component {
    TW_COMPONENT(StatMultiplier)

public:
    float Multiplier() const { return multiplier; }
    // The name the value is stored under: the component's class name here.
    virtual std::string GetTypeName() const;
    // The value stored under `name` becomes the multiplier; without one (or without a progress
    // store) it stays as it is.
    void Load(const std::string& name);

    void Reflect(engine::Fields& f) override;

protected:
    float multiplier = 1.0f;
};

} // namespace game
