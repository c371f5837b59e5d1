/*
 * Turns queued window events into a steady per-frame view of pointers and keys. The Queue
 * functions drop bad pointers and Key::None and append the rest to one shared queue. BeginFrame
 * replays that queue in order until an event would change the same button or key a second time,
 * and leaves that event and all after it for the next frame. The pointer and key getters read the
 * state it left, so it has to run before them.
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
    for (const auto& [n, key] : names) {
        // The match is exact and case-sensitive, so "w" gives Key::None.
        if (name == n) return key;
    }
    return Key::None;
}

Vec2 Input::KeyboardAxes()
{
    // Opposite keys cancel: A and D together give 1 - 1 = 0.
    const auto axis = [](bool negative, bool positive) { return (positive ? 1.0f : 0.0f) - (negative ? 1.0f : 0.0f); };
    return {axis(GetKey(Key::A) || GetKey(Key::Left), GetKey(Key::D) || GetKey(Key::Right)),
            axis(GetKey(Key::S) || GetKey(Key::Down), GetKey(Key::W) || GetKey(Key::Up))};
}

void Input::Push(const Event& event)
{
    if (_queue.capacity() < QUEUE_ROOM) _queue.reserve(QUEUE_ROOM);
    _queue.push_back(event);
}

namespace {
bool IsPointer(int pointer) { return pointer >= 0 && pointer < Input::MAX_POINTERS; }
} // namespace

void Input::QueuePointerMove(const Vec2& position, int pointer)
{
    if (!IsPointer(pointer)) return;
    // Only the last of several moves in a row matters: the frame sees where the pointer is.
    if (!_queue.empty() && _queue.back().Type == Event::Kind::Move && _queue.back().Pointer == pointer) {
        // Only the newest entry is overwritten, so a move queued after a press stays behind it and
        // waits with it if the press has to wait.
        _queue.back().Position = position;
        return;
    }
    Push({Event::Kind::Move, position, false, Key::None, pointer});
}

void Input::QueuePointerButton(bool down, int pointer)
{
    if (IsPointer(pointer)) Push({Event::Kind::Button, {}, down, Key::None, pointer});
}

void Input::QueueKey(Key key, bool down)
{
    if (key != Key::None) Push({Event::Kind::Key, {}, down, key});
}

void Input::BeginFrame()
{
    for (PointerState& p : _pointers) p.Pressed = p.Released = false;
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    bool keyChanged[KEY_COUNT] = {};
    size_t used = 0;
    // With a key up and down, up, down queued, the first frame applies the down, the second the up
    // and the third the last down.
    for (; used < _queue.size(); ++used) {
        const Event& e = _queue[used];
        // Key events carry the default pointer 0 and the Queue functions reject pointers out of
        // range, so the index is valid for every event.
        PointerState& pointer = _pointers[e.Pointer];
        if (e.Type == Event::Kind::Move) {
            pointer.Position = e.Position;
        } else if (e.Type == Event::Kind::Button) {
            // A second change of the button waits for the next frame.
            if (pointer.Pressed || pointer.Released || e.Down == pointer.Held) {
                // A repeat of the current state is used up without effect; a real second change
                // stops the loop with the event still queued.
                if (e.Down == pointer.Held) continue;
                break;
            }
            pointer.Held = e.Down;
            (e.Down ? pointer.Pressed : pointer.Released) = true;
        } else {
            const int k = static_cast<int>(e.KeyCode);
            // A repeated down for a held key ends here, so GetKeyDown does not report it again.
            if (_keys[k] == e.Down) continue;
            if (keyChanged[k]) break;
            keyChanged[k] = true;
            _keys[k] = e.Down;
            if (e.Down) _keysDown[k] = true;
        }
    }
    _queue.erase(_queue.begin(), _queue.begin() + static_cast<std::ptrdiff_t>(used));
}

void Input::Reset()
{
    _queue.clear();
    std::fill(std::begin(_pointers), std::end(_pointers), PointerState{});
    std::fill(std::begin(_keys), std::end(_keys), false);
    std::fill(std::begin(_keysDown), std::end(_keysDown), false);
    _gamepad = {};
    _scripted.reset();
}

} // namespace engine
