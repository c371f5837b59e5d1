#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/object/Ref.h"

namespace game {

// The camera rig's shared tuning, one per scene: distance, easing speed and offsets, with the
// switches for the end of a stage and the player's death. The rig reads it every physics
// step, so a change eases in from the next step.
class CameraConfig final : public engine::Component {
    TW_COMPONENT(CameraConfig)

public:
    static inline engine::Ref<CameraConfig> instance;

    // Not read by the rig.
    bool HasLerp = false;
    // Metres from the rig to the camera along the camera's viewing direction; also the depth
    // at which a dragged object follows the finger.
    float Distance = 10.0f;
    // Easing rate per second of the rig's position and the camera's distance and offset; the
    // rig's rotation eases at half of it.
    float SpeedMoving = 4.0f;
    // Set to 1 on creation; not read by the rig.
    float SpeedMultiplier = 1.0f;
    // Added to the camera's local position (metres, in the rig's space).
    engine::Vec3 OffsetPosition;
    // Added to the rig's starting Euler angles (degrees).
    engine::Vec3 OffsetRotation;

    // A close look at the end of a stage: distance 2.5, one metre higher, tilted 35 degrees up.
    void SetEndMode();
    // A slow pull back to distance 4 when the player dies.
    void SetDeathMode();

    void Reflect(engine::Fields& f) override;
    static void Methods(engine::MethodTable& m);
    void Awake() override;
};

} // namespace game
