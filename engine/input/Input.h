#pragma once

#include "engine/core/Vec2.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Key : int32_t {
    None = 0, W, A, S, D, Up, Down, Left, Right, Space, Escape, Return, P, F, Alpha1, Alpha2, Alpha3, Alpha4, Count
};

// The key for a name such as "W", "Up", "Escape" or "1" (the digit keys of the main
// keyboard); Key::None when there is none.
Key KeyFromName(std::string_view name);

// Pointer, keys and the other joystick sources, as the current frame sees them. The window
// (or a script) queues what happened; BeginFrame applies it once per frame, so a press and a
// release never fall into the same frame.
class Input {
public:
    static Vec2 PointerPosition() { return _pointer; }
    static bool PointerHeld() { return _held; }
    static bool PointerPressed() { return _pressed; }
    static bool PointerReleased() { return _released; }
    static bool GetKey(Key key) { return _keys[static_cast<int>(key)]; }
    static bool GetKeyDown(Key key) { return _keysDown[static_cast<int>(key)]; }
    // WASD and the arrow keys as a joystick, each axis -1, 0 or 1.
    static Vec2 KeyboardAxes();
    static Vec2 GamepadAxes() { return _gamepad; }
    static void SetGamepadAxes(const Vec2& axes) { _gamepad = axes; }
    // A joystick value set by an input script or the autoplayer; it wins over the others.
    static std::optional<Vec2> ScriptedJoystick() { return _scripted; }
    static void SetScriptedJoystick(std::optional<Vec2> value) { _scripted = value; }

    static void QueuePointerMove(const Vec2& position);
    static void QueuePointerButton(bool down);
    static void QueueKey(Key key, bool down);
    static void BeginFrame();
    static void Reset();

private:
    struct Event {
        enum class Kind { Move, Button, Key } Type;
        Vec2 Position;
        bool Down;
        Key KeyCode;
    };
    static constexpr int MAX_QUEUE = 256;
    static constexpr int KEY_COUNT = static_cast<int>(Key::Count);

    static inline Event _queue[MAX_QUEUE] = {};
    static inline int _queued = 0;
    static inline Vec2 _pointer;
    static inline bool _held = false;
    static inline bool _pressed = false;
    static inline bool _released = false;
    static inline bool _keys[KEY_COUNT] = {};
    static inline bool _keysDown[KEY_COUNT] = {};
    static inline Vec2 _gamepad;
    static inline std::optional<Vec2> _scripted;
};

} // namespace engine
