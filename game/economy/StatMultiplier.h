#pragma once

#include "engine/core/CallbackList.h"
#include "engine/scene/Component.h"

#include <string>

namespace game {

// A stored multiplier of something the player can upgrade (a tower kind, the player's
// attack): a single float that starts at 1. What reads it multiplies its own values by it.
// A purchase raises the stored value only: objects made afterwards read it, those already
// made keep the multiplier they read.
class StatMultiplier : public engine::Component {
    TW_COMPONENT(StatMultiplier)

public:
    // After each increase, with this multiplier.
    engine::CallbackList<StatMultiplier*> OnMultiplierChanged;

    float Multiplier() const { return multiplier; }
    // Stores under `name` the stored value (the current multiplier when none is stored) plus
    // `amount`, then tells OnMultiplierChanged. The multiplier in memory stays as it is.
    virtual void IncreaseBy(float amount, const std::string& name);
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
