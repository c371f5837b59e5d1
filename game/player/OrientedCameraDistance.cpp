/*
 * Keeps the camera distance matched to the screen's shape and the board. Apply runs on waking and
 * late in every frame, but writes to the shared configuration only when the orientation, aspect or
 * board bounds differ from those last stored. PortraitDistance searches for the fitted value by
 * asking WidthFits about trial distances. WidthFits reads the stored aspect, so Apply must save it
 * before the search starts.
 */
#include "game/player/OrientedCameraDistance.h"

#include "engine/reflect/Fields.h"
#include "engine/render/Screen.h"
#include "game/player/BoardFraming.h"
#include "game/player/CameraConfig.h"

#include <algorithm>

namespace game {

TW_REGISTER_COMPONENT(OrientedCameraDistance)

namespace {
// Halvings of the distance range: well under a centimetre.
constexpr int FIT_STEPS = 24;
} // namespace

void OrientedCameraDistance::Reflect(engine::Fields& f)
{
    f("_landscapeDistance", _landscapeDistance).Min(0);
    f("_portraitDistance", _portraitDistance).Min(0);
    f("_portraitMaxDistance", _portraitMaxDistance).Min(0);
    f("_boardMargin", _boardMargin).Min(0);
    f("_board", _board);
    f("_camera", _camera);
}

void OrientedCameraDistance::Awake() { Apply(); }

void OrientedCameraDistance::LateUpdate() { Apply(); }

void OrientedCameraDistance::Apply()
{
    // Nothing is remembered on this exit, so a later frame applies the distance once the
    // configuration exists.
    if (!CameraConfig::instance) return;
    const float width = static_cast<float>(engine::Screen::Width()), height = static_cast<float>(engine::Screen::Height());
    // A square screen counts as landscape.
    const int portrait = height > width ? 1 : 0;
    const float aspect = height > 0.0f ? width / height : 1.0f;
    engine::Vec3 min, max;
    const bool fitted = portrait && _board && _camera && _portraitMaxDistance > _portraitDistance &&
                        _board->GroundBounds(min, max);
    // Unfitted cases share one fixed value for the bounds, so a board change in landscape never
    // triggers a new write.
    if (!fitted) min = max = {};
    // The first pass always gets through: the initial -1 equals neither 0 nor 1.
    if (portrait == _portrait && aspect == _aspect && min == _boardMin && max == _boardMax) return;
    _portrait = portrait;
    _aspect = aspect;
    _boardMin = min;
    _boardMax = max;
    if (!portrait) CameraConfig::instance->Distance = _landscapeDistance;
    else CameraConfig::instance->Distance = fitted ? PortraitDistance(min, max) : _portraitDistance;
}

float OrientedCameraDistance::PortraitDistance(const engine::Vec3& min, const engine::Vec3& max) const
{
    if (WidthFits(_portraitDistance, min, max)) return _portraitDistance;
    if (!WidthFits(_portraitMaxDistance, min, max)) return _portraitMaxDistance;
    // Standing back widens the view at every row, so the fit is found by halving.
    float near = _portraitDistance, far = _portraitMaxDistance;
    // The near end never fits and the far end always does, so far is the one to return. Between 20
    // and 36 the first trial is 28; if that fits, the next is 24.
    for (int i = 0; i < FIT_STEPS; ++i) {
        const float middle = (near + far) * 0.5f;
        (WidthFits(middle, min, max) ? far : near) = middle;
    }
    return far;
}

bool OrientedCameraDistance::WidthFits(float distance, const engine::Vec3& min, const engine::Vec3& max) const
{
    const engine::Quat rotation = _camera->GetTransform().Rotation();
    // Describes the view from a trial distance behind the rig, without moving the real camera.
    const BoardFraming::View view{rotation * engine::Vec3{0.0f, 0.0f, -distance}, rotation, _camera->FieldOfView,
                                  _aspect};
    // The player at the board's near edge: the rig frames it, and the row there is the
    // narrowest the view shows of the board.
    const engine::Vec3 goal{(min.x + max.x) * 0.5f, min.y, min.z};
    const engine::Vec3 rig = BoardFraming::Frame(view, goal, min, max);
    // Compares half widths: a board 9 wide with a margin of 0.5 needs 5 on each side.
    return BoardFraming::HalfWidthSeen(view, rig, min.z) >= (max.x - min.x) * 0.5f + _boardMargin;
}

} // namespace game
