#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"

namespace game {

// Tilts an object toward the main camera after every frame's updates. Only the tilt (the
// angle about X of the look from the camera) follows the camera; the turn and the roll are
// fixed by `_offset` (degrees), with a half turn about Z so a picture facing -Z reads upright.
class CPUBillboard final : public engine::Component {
    TW_COMPONENT(CPUBillboard)

public:
    void Reflect(engine::Fields& f) override;
    void LateUpdate() override;

private:
    engine::Vec3 _offset;
};

} // namespace game
