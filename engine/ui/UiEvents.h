#pragma once

#include "engine/core/Vec2.h"

namespace engine {

class Component;

// Routes the pointer to the UI once per frame: a press on the topmost UI rectangle under it
// picks the button, toggle or joystick there (or on an ancestor); a release over the same
// button or toggle clicks it; a press on a joystick drags it until the release.
class UiEvents {
public:
    static void Process();
    // Whether the pointer is over a UI element that takes pointer presses.
    static bool PointerOverUi();
    // The component under a screen point that a press there would reach, or none.
    static Component* HandlerAt(const Vec2& screen);
    static void Reset();
};

} // namespace engine
