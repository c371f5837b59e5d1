#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/Input.h"

namespace engine::client {

// How the window's raw input becomes the engine's: keys by their physical place (scancode,
// so WASD stays under the left hand on any keyboard layout), pointer positions in drawable
// pixels from the bottom-left corner, and the gamepad's left stick with a dead zone.
class InputMapping {
public:
    // Of the stick's full travel, 0 to 1: shorter deflections read as none.
    static constexpr float STICK_DEAD_ZONE = 0.15f;

    // The game key for an SDL scancode; Key::None for keys the game does not use.
    static Key KeyForScancode(int scancode);
    // A point in window coordinates (origin top-left) as drawable pixels, origin bottom-left.
    // On high-DPI screens the drawable has more pixels than the window has points.
    static Vec2 PointerFromWindow(float x, float y, int windowWidth, int windowHeight, int drawableWidth,
                                  int drawableHeight);
    // A touch point (0..1 across the window, origin top-left) as drawable pixels.
    static Vec2 PointerFromTouch(float x, float y, int drawableWidth, int drawableHeight);
    // Raw stick axes (-32768..32767, y down) as a joystick value: y up, a radial dead zone,
    // and the rest rescaled so the stick still reaches 1 at its rim.
    static Vec2 Stick(int rawX, int rawY);
};

} // namespace engine::client
