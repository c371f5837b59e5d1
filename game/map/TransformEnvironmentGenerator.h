#pragma once

#include "game/map/DecorationGenerator.h"

#include <vector>

namespace game {

// Scatters decorations over authored rectangles (_planes: each a transform's position and its
// x and z scale), at the height of the highest plane's top. Runs once, before the generator's
// first frame.
class TransformEnvironmentGenerator final : public DecorationGenerator {
    TW_COMPONENT(TransformEnvironmentGenerator)

public:
    const std::vector<engine::Ref<engine::Transform>>& Planes() const { return _planes; }
    void SetPlanes(std::vector<engine::Ref<engine::Transform>> planes) { _planes = std::move(planes); }

    void Reflect(engine::Fields& f) override;
    void Start() override;

private:
    std::vector<engine::Ref<engine::Transform>> _planes;
};

} // namespace game
