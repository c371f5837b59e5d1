#pragma once

#include "engine/reflect/Asset.h"
#include "game/services/Level.h"

#include <vector>

namespace game {

// The authored list of levels, each with its five stage layouts.
class LevelData final : public engine::Asset {
    TW_ASSET(LevelData)

public:
    int32_t CountLevels() const { return static_cast<int32_t>(_levels.size()); }
    // Stages in all levels: five per level.
    int32_t CountAllPacks() const { return CountLevels() * 5; }
    // The stage layout of a level; none for indices outside the lists.
    engine::GameObject* GetStage(int32_t level, int32_t stage) const;
    const std::vector<Level>& Levels() const { return _levels; }
    // For levels made in code (tests).
    void SetLevels(std::vector<Level> levels) { _levels = std::move(levels); }

    void Reflect(engine::Fields& f) override { f("_levels", _levels); }

private:
    std::vector<Level> _levels;
};

} // namespace game
