#pragma once

#include "engine/core/CallbackList.h"
#include "engine/core/Vec2.h"

namespace engine {

class Component;

// Routes the pointers to the UI once per frame, each on its own: a press on the topmost UI
// rectangle under it picks the button, toggle or joystick there (or on an ancestor); a
// release over the same button or toggle clicks it; a press on a joystick drags it until the
// release (one pointer at a time: a second press on a dragged joystick gets nothing).
// The pressed element is held by handle, so one destroyed before the release gets nothing.
class UiEvents {
public:
    // Every click of the pointer on a button or toggle, before its handlers run: the element
    // and whether it took the click (false for one that is not interactable).
    static inline CallbackList<const Component&, bool> OnTap;

    // The frame loop's input step, after Input::BeginFrame; clicks and joystick presses run
    // their handlers inside it.
    static void Process();
    // Whether the pointer was over a UI element that takes presses, at the last hit test.
    static bool PointerOverUi();
    // The component under a screen point (pixels) that a press there would reach, or none;
    // good for the call.
    static Component* HandlerAt(const Vec2& screen);
    // Forgets the pressed element (a new run).
    static void Reset();
};

} // namespace engine
