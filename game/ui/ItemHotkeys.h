#pragma once

#include "engine/scene/Component.h"

namespace game {

// The digit keys 1 to 4 press the first four panels of the HUD's inventory strip, as a tap
// on them does: a greyed-out panel does nothing.
class ItemHotkeys final : public engine::Component {
    TW_COMPONENT(ItemHotkeys)

public:
    void Update() override;
};

} // namespace game
