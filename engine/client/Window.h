#pragma once

#include "engine/client/Gamepad.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::client {

// The game's window: SDL2 with an OpenGL ES 3.0 context (the same API phones have),
// resizable and high-DPI aware. PumpEvents turns what SDL reports into the engine's input
// queue (pointer in drawable pixels from the bottom-left, the left button and the first
// touch finger as the one pointer, the game's keys, the gamepad's stick) and keeps
// Screen's size equal to the drawable's. Closing the window is the only way out; Escape is
// a game key like the others. While open, the runtime's vibrator pulses rumble the gamepad,
// so a window opens while a runtime exists.
class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false with a reason when the video
    // system, the window or an OpenGL ES 3.0 context cannot be had.
    bool Open(const std::string& title, int width, int height, std::string& error);
    bool IsOpen() const { return _window != nullptr; }

    void PumpEvents();
    bool CloseRequested() const { return _closeRequested; }
    void SwapBuffers();
    // Whether swapping waits for the display (vsync); under a virtual display it does not.
    bool VsyncOn() const { return _vsync; }

    int DrawableWidth() const { return _drawableWidth; }
    int DrawableHeight() const { return _drawableHeight; }
    // Asks for a new size in window coordinates; the change shows after the next pumps.
    void SetSize(int width, int height);
    const Gamepad& Pad() const { return _gamepad; }
    // False while the window is out of focus, hidden or minimised.
    bool HasFocus() const { return _focused; }

private:
    void Handle(const SDL_Event& event);
    void HandleKey(int scancode, bool down, bool repeat);
    void PointerAt(float x, float y);
    void ReleaseEverything();
    void UpdateSize();
    void Close();

    SDL_Window* _window = nullptr;
    void* _context = nullptr; // SDL_GLContext
    bool _sdlStarted = false;
    bool _closeRequested = false;
    bool _vsync = false;
    bool _focused = true;
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    int _windowWidth = 0;
    int _windowHeight = 0;
    bool _mouseHeld = false;
    std::optional<int64_t> _finger; // the touch that acts as the pointer
    bool _keysHeld[static_cast<int>(Key::Count)] = {};
    Gamepad _gamepad;
};

} // namespace engine::client
