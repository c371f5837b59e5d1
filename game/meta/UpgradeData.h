#pragma once

#include "engine/reflect/Asset.h"
#include "game/meta/UpgradeType.h"

#include <vector>

namespace game {

// The authored list of every upgrade of the game (assets/data/Upgrades.json), shared by the
// scenes that show upgrade panels. Each scene's upgrade manager works on its own copy.
class UpgradeData final : public engine::Asset {
    TW_ASSET(UpgradeData)

public:
    const std::vector<UpgradeType>& Upgrades() const { return _upgrades; }
    void SetUpgrades(std::vector<UpgradeType> upgrades) { _upgrades = std::move(upgrades); }

    void Reflect(engine::Fields& f) override { f("_upgrades", _upgrades); }

private:
    std::vector<UpgradeType> _upgrades;
};

} // namespace game
