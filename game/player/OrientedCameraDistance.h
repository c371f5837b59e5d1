#pragma once

#include "engine/core/Vec3.h"
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "game/map/MapHandler.h"

namespace game {

// Gives the scene's camera configuration one distance on a landscape screen and another on a
// portrait one: a portrait view is narrow, so the camera stands farther back to show as much
// across. With a board and the camera set and a portrait maximum above the portrait distance,
// a portrait camera stands as far back as the board's whole width (and a margin on each
// side) needs to fit the screen even at the board's near edge, where the view is narrowest,
// but no farther than the maximum: on a wider board the rig's framing then follows the player
// across. Applied on waking and whenever the screen's shape or the board changes, so a later
// change of the distance (the end or death mode) stands until the next change.
class OrientedCameraDistance final : public engine::Component {
    TW_COMPONENT(OrientedCameraDistance)

public:
    void Reflect(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;

private:
    void Apply();
    // The portrait distance for the board's bounds: the nearest at which its width fits.
    float PortraitDistance(const engine::Vec3& min, const engine::Vec3& max) const;
    bool WidthFits(float distance, const engine::Vec3& min, const engine::Vec3& max) const;

    // Metres, as CameraConfig's Distance.
    float _landscapeDistance = 13.0f;
    float _portraitDistance = 20.0f;
    // The farthest a portrait camera stands back to fit the board's width; at or below the
    // portrait distance nothing is fitted.
    float _portraitMaxDistance = 0.0f;
    // Metres of sea beside the board on each side when it fits, so what stands on its edge
    // cells shows whole.
    float _boardMargin = 0.5f;
    engine::Ref<MapHandler> _board;
    engine::Ref<engine::Camera> _camera;

    // What the distance was last applied for; a change applies it again.
    int _portrait = -1; // not applied yet
    float _aspect = 0.0f;
    engine::Vec3 _boardMin, _boardMax;
};

} // namespace game
