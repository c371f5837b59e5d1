/*
 * Finds where a widget's pivot may stand on a rectangular ring inside the screen's edge. The
 * constructor sets the ring, Along gives the preferred point on it, and Free slides from there to
 * the nearest place clear of the taken boxes. DistanceOf and PlaceAt turn points into distances
 * along the ring and back, and must agree on its order: from the bottom left corner along the
 * bottom, up the right, back along the top, down the left.
 */
#include "game/widgets/ScreenEdge.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vec2;

ScreenEdge::ScreenEdge(Vec2 screen, const Extents& extents, float margin) : _extents(extents)
{
    // The ring is for the pivot, so the extents are taken off as well: a screen 1280 wide with
    // Left 20, Right 30 and margin 16 leaves x from 36 to 1234.
    _min = {extents.Left + margin, extents.Below + margin};
    _max = {screen.x - extents.Right - margin, screen.y - extents.Above - margin};
    // A widget wider than the screen stands in the middle across.
    if (_min.x > _max.x) _min.x = _max.x = (_min.x + _max.x) * 0.5f;
    if (_min.y > _max.y) _min.y = _max.y = (_min.y + _max.y) * 0.5f;
}

Vec2 ScreenEdge::Along(Vec2 from, Vec2 direction) const
{
    // Starting inside the ring keeps every t below at zero or more; the smallest is the side met
    // first.
    from = {std::clamp(from.x, _min.x, _max.x), std::clamp(from.y, _min.y, _max.y)};
    float t = std::numeric_limits<float>::infinity();
    if (direction.x > 0.0f) t = std::min(t, (_max.x - from.x) / direction.x);
    if (direction.x < 0.0f) t = std::min(t, (_min.x - from.x) / direction.x);
    if (direction.y > 0.0f) t = std::min(t, (_max.y - from.y) / direction.y);
    if (direction.y < 0.0f) t = std::min(t, (_min.y - from.y) / direction.y);
    // No direction at all leaves t infinite; the ring's point nearest to the start is used.
    if (!std::isfinite(t)) return PlaceAt(DistanceOf(from));
    return {std::clamp(from.x + direction.x * t, _min.x, _max.x), std::clamp(from.y + direction.y * t, _min.y, _max.y)};
}

ScreenEdge::Box ScreenEdge::BoxAt(Vec2 at) const
{
    return {{at.x - _extents.Left, at.y - _extents.Below}, {at.x + _extents.Right, at.y + _extents.Above}};
}

bool ScreenEdge::Overlap(const Box& a, const Box& b)
{
    // Boxes that only touch do not overlap.
    constexpr float TOUCH = 0.5f;
    return std::min(a.second.x, b.second.x) - std::max(a.first.x, b.first.x) > TOUCH &&
           std::min(a.second.y, b.second.y) - std::max(a.first.y, b.first.y) > TOUCH;
}

bool ScreenEdge::IsFree(Vec2 at, std::span<const Box> taken) const
{
    const Box box = BoxAt(at);
    return std::none_of(taken.begin(), taken.end(), [&](const Box& t) { return Overlap(box, t); });
}

// Tries one step forward, one back, two forward and so on, so the first hit is the nearest to
// within a step. A ring 1000 long with step 30 gives 17 steps each way. On failure `at` is
// unchanged.
bool ScreenEdge::Free(Vec2& at, std::span<const Box> taken, float step) const
{
    if (IsFree(at, taken)) return true;
    if (step <= 0.0f) return false;
    const float start = DistanceOf(at);
    const float length = Length();
    // Half the ring each way covers all of it.
    const int steps = static_cast<int>(std::ceil(length * 0.5f / step));
    for (int i = 1; i <= steps; ++i) {
        for (const float sign : {1.0f, -1.0f}) {
            const Vec2 place = PlaceAt(start + sign * static_cast<float>(i) * step);
            if (!IsFree(place, taken)) continue;
            at = place;
            return true;
        }
    }
    return false;
}

// With w 100 and h 50, a point on the right at y 20 gives 120, one on the top at x 70 gives 180,
// and one on the left at y 10 gives 290.
float ScreenEdge::DistanceOf(Vec2 at) const
{
    const float w = _max.x - _min.x, h = _max.y - _min.y;
    const float x = std::clamp(at.x, _min.x, _max.x) - _min.x, y = std::clamp(at.y, _min.y, _max.y) - _min.y;
    // The nearest side: bottom, right, top, left, in the ring's order.
    const float toSide[4] = {y, w - x, h - y, x};
    const int side = static_cast<int>(std::min_element(toSide, toSide + 4) - toSide);
    switch (side) {
    case 0: return x;
    case 1: return w + y;
    case 2: return w + h + (w - x);
    default: return 2.0f * w + h + (h - y);
    }
}

Vec2 ScreenEdge::PlaceAt(float distance) const
{
    const float w = _max.x - _min.x, h = _max.y - _min.y;
    const float length = Length();
    if (length <= 0.0f) return _min;
    // fmod keeps the sign, so a negative distance needs a full turn added: -10 on a ring 300 long
    // becomes 290.
    float d = std::fmod(distance, length);
    if (d < 0.0f) d += length;
    if (d <= w) return {_min.x + d, _min.y};
    d -= w;
    if (d <= h) return {_max.x, _min.y + d};
    d -= h;
    if (d <= w) return {_max.x - d, _max.y};
    d -= w;
    return {_min.x, _max.y - d};
}

} // namespace game
