#pragma once

#include "engine/scene/Component.h"

namespace game {

// The occupancy flag of a grid cell. A busy cell is skipped by the path search.
class MapGroundObject final : public engine::Component {
    TW_COMPONENT(MapGroundObject)

public:
    bool Busy = false;
};

} // namespace game
