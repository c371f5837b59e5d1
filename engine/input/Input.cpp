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
    for (const auto& [n, key] : names) {
        if (name == n) return key;
    }
    return Key::None;
}

Vec2 Input::KeyboardAxes()
{
    const auto axis = [](bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); };
    return {axis(GetKey(Key::A) || GetKey(Key::Left), GetKey(Key::D) || GetKey(Key::Right)),
            axis(GetKey(Key::S) || GetKey(Key::Down), GetKey(Key::W) || GetKey(Key::Up))};
}

void Input::QueuePointerMove(const Vec2& position)
{
    if (_queued < MAX_QUEUE) _queue[_queued++] = {Event::Kind::Move, position, false, Key::None};
}

void Input::QueuePointerButton(bool down)
{
    if (_queued < MAX_QUEUE) _queue[_queued++] = {Event::Kind::Button, {}, down, Key::None};
}

void Input::QueueKey(Key key, bool down)
{
    if (key != Key::None && _queued < MAX_QUEUE) _queue[_queued++] = {Event::Kind::Key, {}, down, key};
}

void Input::BeginFrame()
{
    _pressed = _released = false;
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    bool keyChanged[KEY_COUNT] = {};
    int used = 0;
    for (; used < _queued; ++used) {
        const Event& e = _queue[used];
        if (e.Type == Event::Kind::Move) {
            _pointer = e.Position;
        } else if (e.Type == Event::Kind::Button) {
            // A second change of the button waits for the next frame.
            if (_pressed || _released || e.Down == _held) {
                if (e.Down == _held) continue;
                break;
            }
            _held = e.Down;
            (e.Down ? _pressed : _released) = true;
        } else {
            const int k = static_cast<int>(e.KeyCode);
            if (_keys[k] == e.Down) continue;
            if (keyChanged[k]) break;
            keyChanged[k] = true;
            _keys[k] = e.Down;
            if (e.Down) _keysDown[k] = true;
        }
    }
    std::copy(_queue + used, _queue + _queued, _queue);
    _queued -= used;
}

void Input::Reset()
{
    _queued = 0;
    _pointer = {};
    _held = _pressed = _released = false;
    std::fill(std::begin(_keys), std::end(_keys), false);
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    _gamepad = {};
    _scripted.reset();
}

} // namespace engine
