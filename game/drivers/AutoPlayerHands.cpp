/*
 * Turns decisions into scripted joystick values and pointer events, and counts them for the run's
 * report. A tap spans two calls: Tap queues the press and LetGo, called on the next frame, queues
 * the release.
 */
#include "game/drivers/AutoPlayerHands.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiRect.h"

namespace game {

namespace {
engine::Vec2 CentreOf(const engine::UiRect& rect)
{
    engine::Vec2 min, max;
    rect.ScreenRect(min, max);
    return (min + max) * 0.5f;
}
} // namespace

void AutoPlayerHands::LetGo()
{
    if (!_tapHeld) return;
    engine::Input::QueuePointerButton(false);
    _tapHeld = false;
}

// An unchanged value returns early, so the counter counts changes, not frames.
void AutoPlayerHands::Steer(engine::Vec2 value)
{
    if (value.x == _stick.x && value.y == _stick.y) return;
    _stick = value;
    ++_joystickChanges;
    engine::Input::SetScriptedJoystick(value);
}

void AutoPlayerHands::Tap(const engine::Vec2& screen)
{
    // The move is queued first so that the press lands at the new point.
    engine::Input::QueuePointerMove(screen);
    engine::Input::QueuePointerButton(true);
    _tapHeld = true;
}

bool AutoPlayerHands::TapObject(const engine::GameObject& object)
{
    const auto* rect = object.GetComponent<engine::UiRect>();
    if (!rect) return false;
    Tap(CentreOf(*rect));
    _presses.push_back(object.Name());
    return true;
}

void AutoPlayerHands::TapItem(const engine::UiRect& item)
{
    Tap(CentreOf(item));
    ++_itemTaps;
}

} // namespace game
