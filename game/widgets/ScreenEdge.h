#pragma once

#include "engine/core/Vec2.h"

#include <span>
#include <utility>
#include <vector>

namespace game {

// The ring of places along the screen's edge where an edge widget's pivot may stand: the
// screen shrunk by the widget's extents round its pivot and a margin. Places on the ring are
// also named by their distance along it, counter-clockwise from the bottom-left corner, so a
// widget can be slid along the edge.
class ScreenEdge {
public:
    struct Extents {
        float Left = 0, Right = 0, Below = 0, Above = 0; // pixels from the pivot
    };
    using Box = std::pair<engine::Vec2, engine::Vec2>;

    ScreenEdge(engine::Vec2 screen, const Extents& extents, float margin);

    // Where the ray from `from` along `direction` meets the ring (`from` is held inside it
    // first); the ring's nearest place when the direction is zero.
    engine::Vec2 Along(engine::Vec2 from, engine::Vec2 direction) const;
    // The place nearest `at` that keeps the widget off every box of `taken`, sliding along the
    // ring both ways in steps of `step`; false when the ring has no such place.
    bool Free(engine::Vec2& at, std::span<const Box> taken, float step) const;
    // The widget's box with its pivot at `at`.
    Box BoxAt(engine::Vec2 at) const;
    static bool Overlap(const Box& a, const Box& b);

private:
    float Length() const { return 2.0f * (_max.x - _min.x + _max.y - _min.y); }
    float DistanceOf(engine::Vec2 at) const;
    engine::Vec2 PlaceAt(float distance) const;
    bool IsFree(engine::Vec2 at, std::span<const Box> taken) const;

    Extents _extents;
    engine::Vec2 _min, _max;
};

} // namespace game
