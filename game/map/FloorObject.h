#pragma once

#include "engine/scene/Component.h"

namespace game {

// Tags a decoration piece of a layout.
class FloorObject final : public engine::Component {
    TW_COMPONENT(FloorObject)
};

} // namespace game
