#pragma once

namespace engine {

// Keeps the screen's layout up to date while game time is frozen (TimeFreeze): the canvases
// refit to a resized or turned screen, and grids and oriented rectangles follow, as their
// LateUpdate does in running frames. The runtime adds Refresh to the frozen-frame listeners.
class FrozenLayout {
public:
    static void Refresh();
};

} // namespace engine
