/*
 * Collects pointer and key changes in one queue and turns them into per-frame state. The Queue
 * functions only add to the queue or merge moves; nothing they do shows until BeginFrame replays
 * it in order. The pressed, released and key-down flags last until the next BeginFrame, while held
 * state carries on.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

Key KeyFromName(std::string_view name)
{
    static const std::pair<const char*, Key> names[] = {
        {"W", Key::W},         {"A", Key::A},           {"S", Key::S},       {"D", Key::D},
        {"Up", Key::Up},       {"Down", Key::Down},     {"Left", Key::Left}, {"Right", Key::Right},
        {"Space", Key::Space}, {"Escape", Key::Escape}, {"Return", Key::Return}, {"P", Key::P},
        {"F", Key::F},         {"1", Key::Alpha1},      {"2", Key::Alpha2},  {"3", Key::Alpha3},
        {"4", Key::Alpha4}};
    // The match is exact, including case: "w" gives Key::None.
    for (const auto& [n, key] : names) {
        if (name == n) return key;
    }
    return Key::None;
}

Vec2 Input::KeyboardAxes()
{
    // Opposite directions cancel: A and D together give 1 - 1 = 0.
    const auto axis = [](bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); };
    return {axis(GetKey(Key::A) || GetKey(Key::Left), GetKey(Key::D) || GetKey(Key::Right)),
            axis(GetKey(Key::S) || GetKey(Key::Down), GetKey(Key::W) || GetKey(Key::Up))};
}

void Input::Push(const Event& event)
{
    if (_queue.capacity() < QUEUE_ROOM) _queue.reserve(QUEUE_ROOM);
    _queue.push_back(event);
}

void Input::QueuePointerMove(const Vec2& position)
{
    // Only the last of several moves in a row matters: the frame sees where the pointer is.
    if (!_queue.empty() && _queue.back().Type == Event::Kind::Move) {
        // Only the last entry is merged, so moves made after a queued press stay behind it and
        // cannot shift the pointer early if that press has to wait.
        _queue.back().Position = position;
        return;
    }
    Push({Event::Kind::Move, position, false, Key::None});
}

void Input::QueuePointerButton(bool down) { Push({Event::Kind::Button, {}, down, Key::None}); }

void Input::QueueKey(Key key, bool down)
{
    if (key != Key::None) Push({Event::Kind::Key, {}, down, key});
}

void Input::BeginFrame()
{
    _pressed = _released = false;
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    bool keyChanged[KEY_COUNT] = {};
    size_t used = 0;
    for (; used < _queue.size(); ++used) {
        const Event& e = _queue[used];
        if (e.Type == Event::Kind::Move) {
            _pointer = e.Position;
        } else if (e.Type == Event::Kind::Button) {
            // A second change of the button waits for the next frame.
            if (_pressed || _released || e.Down == _held) {
                // A repeat of the current state is dropped without ending the frame. With down,
                // down, up queued, the first sets _pressed, the second is skipped and the third
                // stops the loop.
                if (e.Down == _held) continue;
                break;
            }
            _held = e.Down;
            (e.Down ? _pressed : _released) = true;
        } else {
            const int k = static_cast<int>(e.KeyCode);
            // _keys already includes changes made earlier in this loop, so a repeated down of a
            // held key does not set _keysDown again.
            if (_keys[k] == e.Down) continue;
            if (keyChanged[k]) break;
            keyChanged[k] = true;
            _keys[k] = e.Down;
            if (e.Down) _keysDown[k] = true;
        }
    }
    // After a break, used is the index of the waiting event, which becomes the first one of the
    // next frame.
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::Reset()
{
    _queue.clear();
    _pointer = {};
    _held = _pressed = _released = false;
    std::fill(std::begin(_keys), std::end(_keys), false);
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    _gamepad = {};
    _scripted.reset();
}

} // namespace engine
