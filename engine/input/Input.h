#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

enum class Key : int32_t {
    None = 0, W, A, S, D, Up, Down, Left, Right, Space, Escape, Return, P, F, Alpha1, Alpha2, Alpha3, Alpha4, Count
};

// The key for a name such as "W", "Up", "Escape" or "1" (the digit keys of the main
// keyboard); Key::None when there is none.
Key KeyFromName(std::string_view name);

// Pointer, keys and the other joystick sources, as the current frame sees them. The window
// (or a script) queues what happened; BeginFrame applies it once per frame, so a press and a
// release never fall into the same frame: a second change of the button, or of one key,
// waits for the next frame, and what was queued after it waits with it.
//
// The queue never drops a press or a release of the pointer or of a key, however long
// frames stall: pointer moves that follow one another merge into the last, and the queue
// grows past its usual room when it must. Main thread only.
class Input {
public:
    // Pointers at once: 0 is the mouse's left button or the first finger, the others are
    // further fingers on a touch screen. Each has its own position and button, and the rule
    // above holds for each; without an index a call means pointer 0.
    static constexpr int MAX_POINTERS = 5;

    // Where pointer `pointer` is, in drawable pixels from the bottom-left.
    static Vec2 PointerPosition(int pointer = 0) { return State(pointer).Position; }
    // The button (a finger, the left mouse button) is down this frame.
    static bool PointerHeld(int pointer = 0) { return State(pointer).Held; }
    // The button went down at the start of this frame.
    static bool PointerPressed(int pointer = 0) { return State(pointer).Pressed; }
    // The button went up at the start of this frame.
    static bool PointerReleased(int pointer = 0) { return State(pointer).Released; }
    // The key is down this frame; false for Key::None.
    static bool GetKey(Key key) { return _keys[static_cast<int>(key)]; }
    // The key went down at the start of this frame.
    static bool GetKeyDown(Key key) { return _keysDown[static_cast<int>(key)]; }
    // WASD and the arrow keys as a joystick, each axis -1, 0 or 1.
    static Vec2 KeyboardAxes();
    // A gamepad's stick, each axis in [-1, 1], v up; set by the window.
    static Vec2 GamepadAxes() { return _gamepad; }
    // Each axis in [-1, 1], y up; read from now on, not queued.
    static void SetGamepadAxes(const Vec2& axes) { _gamepad = axes; }
    // A joystick value set by an input script or the autoplayer; it wins over the others.
    static std::optional<Vec2> ScriptedJoystick() { return _scripted; }
    // Each axis in [-1, 1]; std::nullopt hands the joystick back to the pointer, keys and gamepad.
    static void SetScriptedJoystick(std::optional<Vec2> value) { _scripted = value; }

    // The pointer moved to `position` (drawable pixels from the bottom-left); seen from the
    // next BeginFrame. Moves in a row merge into the last. A pointer outside
    // 0..MAX_POINTERS-1 is ignored.
    static void QueuePointerMove(const Vec2& position, int pointer = 0);
    // The button went down or up; seen from the next BeginFrame, one change per frame.
    static void QueuePointerButton(bool down, int pointer = 0);
    // Key::None is ignored.
    static void QueueKey(Key key, bool down);
    // Applies the queue for a new frame; the frame loop calls it first in every frame.
    static void BeginFrame();
    // Forgets the queue and every held button, key and axis.
    static void Reset();
    // Events waiting for a later frame.
    static size_t QueuedCount() { return _queue.size(); }

private:
    struct Event {
        enum class Kind { Move, Button, Key } Type;
        Vec2 Position;
        bool Down;
        Key KeyCode;
        int Pointer = 0;
    };
    // Value-initialised (PointerState{}) it is up and unmoved.
    struct PointerState {
        Vec2 Position;
        bool Held;
        bool Pressed;
        bool Released;
    };
    // Room made at start-up, so a normal frame's input allocates nothing.
    static constexpr size_t QUEUE_ROOM = 256;
    static constexpr int KEY_COUNT = static_cast<int>(Key::Count);

    static void Push(const Event& event);
    static const PointerState& State(int pointer)
    {
        static const PointerState NONE{};
        return pointer >= 0 && pointer < MAX_POINTERS ? _pointers[pointer] : NONE;
    }

    static inline std::vector<Event> _queue;
    static inline PointerState _pointers[MAX_POINTERS] = {};
    static inline bool _keys[KEY_COUNT] = {};
    static inline bool _keysDown[KEY_COUNT] = {};
    static inline Vec2 _gamepad;
    static inline std::optional<Vec2> _scripted;
};

} // namespace engine
