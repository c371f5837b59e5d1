#pragma once

#include "engine/client/Gamepad.h"
#include "engine/input/HeldInput.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformWindow.h"

#include <cstdint>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine::client {

// The game's window: SDL2 with an OpenGL ES 3.0 context (the same API phones have),
// resizable and high-DPI aware. PumpEvents turns what SDL reports into the engine's input
// queue (pointers in drawable pixels from the bottom-left: the left button or the first
// touch finger as pointer 0, further fingers as the next pointers; the game's keys, the gamepad's stick) and keeps
// Screen's size equal to the drawable's. Closing the window is the only way out; Escape is
// a game key like the others. While open, the runtime's vibrator pulses rumble the gamepad,
// so a window opens while a runtime exists.
class Window : public PlatformWindow {
public:
    // Nothing opened yet: no SDL, no window, no context.
    Window();
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Opens the window and makes its context current; false with a reason when the video
    // system, the window or an OpenGL ES 3.0 context cannot be had.
    bool Open(const std::string& title, int width, int height, std::string& error);
    // Open succeeded and the window has not been closed.
    bool IsOpen() const { return _window != nullptr; }

    // Handles every event SDL has, then takes the drawable's size into Screen and reads the
    // gamepad's stick; once per frame.
    void PumpEvents() override;
    // The player closed the window; the loop should end.
    bool CloseRequested() const override { return _closeRequested; }
    // Shows the frame drawn; waits for the display when VsyncOn(). Nothing without a window.
    void SwapBuffers();
    // The same as SwapBuffers, for the platform's frame.
    void Present() override { SwapBuffers(); }
    // Whether swapping waits for the display (vsync); under a virtual display it does not.
    bool VsyncOn() const { return _vsync; }

    // The drawable's pixels (more than window points on high-DPI screens), as of the last pump.
    int DrawableWidth() const override { return _drawableWidth; }
    // The drawable's height in pixels, as of the last pump.
    int DrawableHeight() const override { return _drawableHeight; }
    // Asks for a new size in window coordinates; the change shows after the next pumps.
    void SetSize(int width, int height);
    // The controller the window reads.
    const Gamepad& Pad() const { return _gamepad; }
    // False while the window is out of focus, hidden or minimised.
    bool HasFocus() const override { return _focused; }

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
    // The keys, the mouse and the fingers held: the first finger is pointer 0 (unless the
    // mouse holds it), further fingers take the next free pointers.
    HeldInput _held;
    Gamepad _gamepad;
};

} // namespace engine::client
