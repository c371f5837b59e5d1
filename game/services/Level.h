#pragma once

#include "engine/reflect/Fields.h"
#include "engine/scene/GameObject.h"

#include <vector>

namespace game {

// One level of the level list: its stage layouts, one template per stage.
class Level {
public:
    // The layout of a stage; none when the level has no such stage.
    engine::GameObject* GetStage(int32_t stage) const;
    size_t StageCount() const { return _stagesPrefabs.size(); }
    // For levels made in code (tests).
    void AddStage(engine::GameObject* layout) { _stagesPrefabs.emplace_back(layout); }

    void Reflect(engine::Fields& f) { f("_stagesPrefabs", _stagesPrefabs); }

private:
    std::vector<engine::Ref<engine::GameObject>> _stagesPrefabs;
};

} // namespace game
