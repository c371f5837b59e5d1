#pragma once

namespace engine {

// The surface a platform draws the game on, and where its input comes from: the desktop's
// window or the browser's canvas. The frame asks it for the new input first and hands it
// the finished picture last; nothing in between knows which platform runs.
class PlatformWindow {
public:
    virtual ~PlatformWindow() = default;

    // Turns what happened since the last frame into the engine's input queue, and keeps
    // Screen's size equal to the drawable's.
    virtual void PumpEvents() = 0;
    // The player asked to leave (closed the window); a page never does.
    virtual bool CloseRequested() const = 0;
    virtual int DrawableWidth() const = 0;
    virtual int DrawableHeight() const = 0;
    // False while the window has lost the focus or the page is hidden: the game is silent then.
    virtual bool HasFocus() const = 0;
    // Shows the frame just drawn.
    virtual void Present() = 0;
};

} // namespace engine
