#pragma once

#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

namespace game {

// Where a camera rig should stand so that its view shows the board and little beyond it. The
// rig looks at its followed point; near the board's edge that point is moved inward until the
// view's edge meets the board's edge. Along an axis on which the whole board fits in the view,
// the board is put in the middle of the screen instead, with equal gaps on both sides.
//
// Across the screen the view is measured at the followed point's row (for a view that looks
// straight ahead, as the rig's does), up and down at its bottom and top edges. A view whose top edge reaches over the horizon (a tilted
// close-up) is only held off the board's near edge.
class BoardFraming {
public:
    struct View {
        engine::Vec3 Offset;     // the camera's position less the rig's
        engine::Quat Rotation;   // the camera's rotation in the world
        float FieldOfView = 60;  // vertical, degrees
        float Aspect = 1;        // width over height
    };

    // `goal` is the followed point, on the board's ground; `boardMin` and `boardMax` the
    // board's corners on the ground (only x and z are read).
    static engine::Vec3 Frame(const View& view, const engine::Vec3& goal, const engine::Vec3& boardMin,
                              const engine::Vec3& boardMax);
    // Half the width of ground the view shows at `row`, the z of a ground row, with the rig at
    // `rig`; measured at the screen's bottom edge instead when that row lies below it. Zero
    // when the row lies behind the camera.
    static float HalfWidthSeen(const View& view, const engine::Vec3& rig, float row);

private:
    BoardFraming(const View& view);

    // The ground point, relative to the rig, that the view sees at a screen point given in -1
    // (left, bottom) to 1 (right, top); false when that ray never comes down to the ground.
    bool GroundAt(float sx, float sy, engine::Vec3& hit) const;
    // The screen height, -1 to 1, of the ground point `along` metres ahead of the rig on its
    // middle line; far below the screen when the point lies behind the camera.
    float ScreenHeightOf(float along) const;
    // `row` is how far ahead of the rig the followed point lies.
    float FrameAcross(float goal, float row, float boardMin, float boardMax) const;
    float FrameAlong(float goal, float boardMin, float boardMax) const;

    View _view;
    float _tanHalfY;
    float _tanHalfX;
};

} // namespace game
