#pragma once

#include "engine/core/Vec2.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventList.h"
#include "engine/ui/UiRect.h"

#include <vector>

namespace engine {

// The on-screen stick. A press on its rectangle starts a drag: the handle follows the finger
// or mouse within HandleRange of the press, and the offset gives Horizontal and Vertical in
// [-1, 1]. Without a drag the keyboard, a gamepad or a script steer it. OnPress and OnRelease
// run when it starts and stops being held by any of them.
class Joystick final : public Component {
    TW_COMPONENT(Joystick)

public:
    float HandleRange = 80.0f; // canvas units from the centre to full deflection
    float DeadZone = 0.05f;    // deflections shorter than this (0 to 1) count as none
    bool Floating = true;      // the stick jumps to where the press lands
    // The stick's base; a floating stick moves it under the press. May be empty.
    Ref<UiRect> Background;
    // The knob: its anchored position is the deflection times HandleRange. May be empty.
    Ref<UiRect> Handle;
    // Runs in Refresh when the stick starts being held (drag, keys, gamepad or script).
    EventList OnPress;
    // Runs in Refresh when it stops being held.
    EventList OnRelease;

    // Each in [-1, 1]: right and up are positive.
    float Horizontal() const { return _value.x; }
    // Up is positive; 0 while not held.
    float Vertical() const { return _value.y; }
    // Held by a drag or deflected by keys, a gamepad or a script, as of the last Refresh.
    bool Held() const { return _held; }

    // A press, move and release of the pointer in screen pixels; UiEvents calls these.
    void BeginDrag(const Vec2& screen);
    // Ignored without a BeginDrag; deflection is clamped to length 1, below DeadZone it is none.
    void Drag(const Vec2& screen);
    // Back to rest (a floating stick's background returns to its place); OnRelease follows in Refresh.
    void EndDrag();
    // Combines the sources; the UI input step calls it once per frame. OnPress and
    // OnRelease run inside it and may change anything, this joystick included.
    void Refresh();

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    ~Joystick() override;

    // The joysticks that are enabled and active, in the order they were switched on.
    static const std::vector<Ref<Joystick>>& Active() { return _active; }

private:
    void ShowHandle();

    Vec2 _origin;
    Vec2 _dragValue;
    Vec2 _value;
    Vec2 _restPosition;
    bool _dragging = false;
    bool _held = false;
    static inline std::vector<Ref<Joystick>> _active;
};

} // namespace engine
