#pragma once

#include "engine/core/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace game {

// The camera rig's shared tuning: distance, easing speed and offsets, with the switches for
// the end of a stage and the player's death.
class CameraConfig final : public engine::Component {
    TW_COMPONENT(CameraConfig)

public:
    static inline engine::Ref<CameraConfig> instance;

    bool HasLerp = false;
    float Distance = 10.0f;
    float SpeedMoving = 4.0f;
    float SpeedMultiplier = 1.0f;
    engine::Vec3 OffsetPosition;
    engine::Vec3 OffsetRotation;

    void SetEndMode();
    void SetDeathMode();

    void Reflect(engine::Fields& f) override;
    void Awake() override;
};

} // namespace game
