#pragma once

#include "engine/core/Vec2.h"
#include "engine/input/HeldInput.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformWindow.h"

#include <optional>
#include <string>

struct EmscriptenTouchEvent;
struct EmscriptenMouseEvent;
struct EmscriptenKeyboardEvent;

namespace engine::web {

// The page's canvas as the game's window: a WebGL 2 context (OpenGL ES 3.0 in the
// browser), sized to the canvas's place on the page at the device pixel ratio (capped, so
// a phone's 3x screen does not triple the pixels to fill, and a large screen does not fill
// more than a phone), with the browser's touch,
// mouse and keys as the engine's input (the first finger, or the left button, as the one
// pointer). A touch that the browser cancels, and anything held while the page is hidden
// or loses the focus, is released. Every event it takes is kept from the browser, so no
// scroll, zoom or menu steals the game's input. Pulses play on the browser's vibrator
// where it has one.
class WebCanvas : public PlatformWindow {
public:
    // Device pixels per CSS pixel at most.
    static constexpr double MAX_PIXEL_RATIO = 2.0;
    // Drawn pixels at most, whatever the screen: a tablet or a desktop window fills no more
    // than a tall phone does at the ratio above (Pixel 7: 824 x 1678), and a larger canvas
    // is drawn at a lower ratio and scaled up by the browser.
    static constexpr double MAX_PIXELS = 1'500'000.0;

    explicit WebCanvas(std::string selector = "#canvas");
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Makes the WebGL 2 context current and starts taking input; false with a reason when
    // the browser has no WebGL 2.
    bool Open(std::string& error);

    void PumpEvents() override;
    bool CloseRequested() const override { return false; }
    int DrawableWidth() const override { return _drawableWidth; }
    int DrawableHeight() const override { return _drawableHeight; }
    // The browser shows the canvas when the frame's callback returns.
    void Present() override {}
    bool HasFocus() const override { return _visible; }

    // Touch, mouse, key and focus events (called by the browser's event handlers).
    bool OnTouch(int eventType, const EmscriptenTouchEvent& event);
    bool OnMouse(int eventType, const EmscriptenMouseEvent& event);
    bool OnKey(int eventType, const EmscriptenKeyboardEvent& event);
    void ReleaseEverything();
    // The page was hidden or shown again.
    void SetVisible(bool visible);

    // Drawn pixels per CSS pixel for a canvas of that many CSS pixels on a screen of that
    // device pixel ratio: the device's, within both caps.
    static double PixelRatio(double devicePixelRatio, double cssWidth, double cssHeight);

private:
    void UpdateSize();
    // A point in CSS pixels from the canvas's top-left as drawable pixels from its bottom-left.
    Vec2 ToDrawable(double x, double y) const;

    std::string _selector;
    int _context = 0; // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    int _drawableWidth = 0;
    int _drawableHeight = 0;
    double _cssWidth = 1.0;
    double _cssHeight = 1.0;
    bool _visible = true; // the page is shown: a hidden one is silent and pauses the game
    HeldInput _held; // the keys, the mouse and the touch on each pointer
};

} // namespace engine::web
