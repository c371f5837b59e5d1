#include "game/player/BoardFraming.h"

#include "engine/core/MathUtil.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Below this downward slope a view ray is taken to run level: it meets the ground too far out.
constexpr float LEVEL_SLOPE = 1e-4f;
constexpr int CENTRING_STEPS = 32;
} // namespace

BoardFraming::BoardFraming(const View& view)
    : _view(view), _tanHalfY(std::tan(view.FieldOfView * 0.5f * engine::DEG2RAD)), _tanHalfX(_tanHalfY * view.Aspect)
{
}

engine::Vec3 BoardFraming::Frame(const View& view, const engine::Vec3& goal, const engine::Vec3& boardMin,
                                 const engine::Vec3& boardMax)
{
    const BoardFraming framing(view);
    const float along = framing.FrameAlong(goal.z, std::min(boardMin.z, boardMax.z), std::max(boardMin.z, boardMax.z));
    const float across = framing.FrameAcross(goal.x, goal.z - along, std::min(boardMin.x, boardMax.x),
                                             std::max(boardMin.x, boardMax.x));
    return {across, goal.y, along};
}

float BoardFraming::HalfWidthSeen(const View& view, const engine::Vec3& rig, float row)
{
    const BoardFraming framing(view);
    engine::Vec3 bottom;
    if (framing.GroundAt(0.0f, -1.0f, bottom)) row = std::max(row, rig.z + bottom.z);
    const engine::Vec3 seen = view.Rotation.Inverse() * (engine::Vec3{0.0f, 0.0f, row - rig.z} - view.Offset);
    return seen.z <= LEVEL_SLOPE ? 0.0f : seen.z * framing._tanHalfX;
}

bool BoardFraming::GroundAt(float sx, float sy, engine::Vec3& hit) const
{
    const engine::Vec3 dir = _view.Rotation * engine::Vec3{sx * _tanHalfX, sy * _tanHalfY, 1.0f};
    if (dir.y > -LEVEL_SLOPE || _view.Offset.y <= 0.0f) return false;
    hit = _view.Offset + dir * (-_view.Offset.y / dir.y);
    return true;
}

float BoardFraming::ScreenHeightOf(float along) const
{
    const engine::Vec3 seen = _view.Rotation.Inverse() * (engine::Vec3{0.0f, 0.0f, along} - _view.Offset);
    if (seen.z <= LEVEL_SLOPE) return -1e6f;
    return seen.y / seen.z / _tanHalfY;
}

float BoardFraming::FrameAcross(float goal, float row, float boardMin, float boardMax) const
{
    // Half the view's width on the ground at the followed point's row: measured there, the
    // view's edge never leaves the followed point out.
    const engine::Vec3 seen = _view.Rotation.Inverse() * (engine::Vec3{0.0f, 0.0f, row} - _view.Offset);
    if (seen.z <= LEVEL_SLOPE) return goal;
    const float half = seen.z * _tanHalfX;
    const float lowest = boardMin + half, highest = boardMax - half;
    if (lowest <= highest) return std::clamp(goal, lowest, highest);
    return (lowest + highest) * 0.5f;
}

float BoardFraming::FrameAlong(float goal, float boardMin, float boardMax) const
{
    engine::Vec3 bottom, top;
    if (!GroundAt(0.0f, -1.0f, bottom)) return goal;
    // The rig may come no nearer than where the board's near edge meets the screen's bottom,
    // and go no farther than where its far edge meets the top.
    const float lowest = boardMin - bottom.z;
    if (!GroundAt(0.0f, 1.0f, top)) return std::max(goal, lowest);
    const float highest = boardMax - top.z;
    if (lowest <= highest) return std::clamp(goal, lowest, highest);
    // The whole board fits: equal gaps above and below it on the screen. Moving the rig
    // ahead moves both edges down the screen, so the gaps' difference falls steadily from
    // `highest` (far edge at the top) to `lowest` (near edge at the bottom).
    float ahead = lowest, behind = highest;
    for (int i = 0; i < CENTRING_STEPS; ++i) {
        const float middle = (ahead + behind) * 0.5f;
        const float gaps = ScreenHeightOf(boardMin - middle) + ScreenHeightOf(boardMax - middle);
        (gaps > 0.0f ? behind : ahead) = middle;
    }
    return (ahead + behind) * 0.5f;
}

} // namespace game
