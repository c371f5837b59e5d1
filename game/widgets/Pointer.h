#pragma once

#include "engine/scene/Component.h"

namespace game {

// An empty marker on a tracked object; its identity is the key of its screen-edge widget.
class Pointer final : public engine::Component {
    TW_COMPONENT(Pointer)
};

} // namespace game
