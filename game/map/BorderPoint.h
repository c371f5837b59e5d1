#pragma once

#include "engine/scene/Component.h"

namespace game {

// Marks a corner of a layout's grid area; a layout has two.
class BorderPoint final : public engine::Component {
    TW_COMPONENT(BorderPoint)
};

} // namespace game
