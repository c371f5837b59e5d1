#pragma once

#include "engine/core/Vec2.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class UiRect;
} // namespace engine

namespace game {

// What the autoplayer does: only what a person's hands can, the joystick and taps on the
// screen, through the engine's scripted input. A tap is held for one frame.
class AutoPlayerHands {
public:
    // Lets go of the tap of the frame before; first thing every frame.
    void LetGo();
    // Holds the joystick at `value` (each axis -1 to 1; zero is let go).
    void Steer(engine::Vec2 value);
    engine::Vec2 Stick() const { return _stick; }
    // A tap at a screen point, in pixels.
    void Tap(const engine::Vec2& screen);
    // A tap on the centre of an object's rectangle on screen, written down by the object's
    // name; false for an object with no rectangle.
    bool TapObject(const engine::GameObject& object);
    // A tap on the centre of an item button of the inventory strip.
    void TapItem(const engine::UiRect& item);

    int JoystickChanges() const { return _joystickChanges; }
    const std::vector<std::string>& Presses() const { return _presses; }
    int ItemTaps() const { return _itemTaps; }

private:
    engine::Vec2 _stick;
    bool _tapHeld = false;
    int _joystickChanges = 0;
    std::vector<std::string> _presses;
    int _itemTaps = 0;
};

} // namespace game
