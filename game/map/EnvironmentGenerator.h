#pragma once

#include "game/map/DecorationGenerator.h"
#include "game/map/FloorObject.h"

#include <vector>

namespace game {

// Scatters decorations over the tops of the level's floor pieces: the FloorObject pieces
// below the generator's parent (its siblings and their descendants). Only the top layer is
// decorated; a piece whose centre lies more than half its height plus 0.1 below the highest
// top gets nothing, and neither does a lattice point over a gap or within _indent / 3 of a
// piece's edge. Runs once, before the generator's first frame; nothing when there are no
// decorations to choose from.
class EnvironmentGenerator final : public DecorationGenerator {
    TW_COMPONENT(EnvironmentGenerator)

public:
    // A piece is in the top layer when its centre plus this is above the top minus half its height.
    static constexpr float TOP_LAYER_TOLERANCE = 0.1f;

    const std::vector<engine::Ref<FloorObject>>& UpperObjects() const { return _upperObjects; }

    void Start() override;

private:
    void CollectFloor(std::vector<FloorObject*>& pieces) const;

    std::vector<engine::Ref<FloorObject>> _upperObjects;
};

} // namespace game
