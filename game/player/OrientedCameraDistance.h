#pragma once

#include "engine/scene/Component.h"

namespace game {

// Gives the scene's camera configuration one distance on a landscape screen and another on a
// portrait one: a portrait view is narrow, so the camera stands farther back to show as much
// across. Applied on waking and whenever the screen's shape flips, so a later change of the
// distance (the end or death mode) stands until the next flip.
class OrientedCameraDistance final : public engine::Component {
    TW_COMPONENT(OrientedCameraDistance)

public:
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();

    // Metres, as CameraConfig's Distance.
    float _landscapeDistance = 13.0f;
    float _portraitDistance = 20.0f;
    int _portrait = -1; // not applied yet
};

} // namespace game
