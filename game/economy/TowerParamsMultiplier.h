#pragma once

#include "game/economy/StatMultiplier.h"

#include <string>

namespace game {

// The upgrade multiplier of one tower kind (or essential), told apart from the others by its
// authored specific key. It is stored under "TowerParamsMultiplier" + that key and read when
// the object is created, so a tower takes the value in force when it is placed; towers
// already standing keep theirs.
class TowerParamsMultiplier final : public StatMultiplier {
    TW_COMPONENT(TowerParamsMultiplier)

public:
    const std::string& SpecificKey() const { return _specificKey; }
    // "TowerParamsMultiplier" + the specific key.
    std::string GetTypeName() const override;
    // Raises the value stored under its own name, whatever `name` says.
    void IncreaseBy(float amount, const std::string& name) override;
    // The stored value becomes the multiplier (unchanged when nothing is stored).
    void LoadParams();

    void Reflect(engine::Fields& f) override;
    void Awake() override;

private:
    std::string _specificKey;
};

} // namespace game
