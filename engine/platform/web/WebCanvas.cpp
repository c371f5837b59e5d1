/*
 * Runs the game inside a browser canvas: it creates the WebGL context, keeps the drawing size
 * matched to the page and turns browser events into engine input. Open registers the callbacks
 * with the object itself as user data, so the free functions below can forward each event to its
 * member handler. Touch and mouse positions go through ToDrawable before they are queued, which
 * relies on the sizes UpdateSize last stored. The shared _held state remembers which finger,
 * button or key is down, so that hiding the page or losing focus can release it. The destructor
 * undoes what a successful Open set up.
 */
#include "engine/platform/Runtime.h"
#include "engine/platform/web/WebCanvas.h"

#include "engine/platform/AppFocus.h"

#include "engine/platform/Vibrator.h"
#include "engine/platform/web/WebKeys.h"
#include "engine/render/Screen.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace engine::web {

namespace {

// The canvas pointer is the one Open registered. The returned value tells Emscripten whether the
// event was consumed, in which case the browser's default action is suppressed.
EM_BOOL TouchCallback(int type, const EmscriptenTouchEvent* e, void* canvas)
{
    return static_cast<WebCanvas*>(canvas)->OnTouch(type, *e);
}

EM_BOOL MouseCallback(int type, const EmscriptenMouseEvent* e, void* canvas)
{
    return static_cast<WebCanvas*>(canvas)->OnMouse(type, *e);
}

EM_BOOL KeyCallback(int type, const EmscriptenKeyboardEvent* e, void* canvas)
{
    return static_cast<WebCanvas*>(canvas)->OnKey(type, *e);
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* canvas)
{
    static_cast<WebCanvas*>(canvas)->SetVisible(!e->hidden);
    return EM_FALSE;
}

// Key and button releases that happen while another window has the focus may not reach this page,
// so held input is let go here. Unlike hiding the page, this leaves _visible as it is and reports
// nothing to AppFocus.
EM_BOOL BlurCallback(int, const EmscriptenFocusEvent*, void* canvas)
{
    static_cast<WebCanvas*>(canvas)->ReleaseEverything();
    return EM_FALSE;
}

// Installed by Open as the vibrator's device sink, so it runs inside Vibrator::Vibrate, after the
// pulse is recorded.
void VibrateInBrowser(int64_t milliseconds)
{
    // The call exists only in some browsers, and only after the player has touched the page.
    EM_ASM({ if (navigator.vibrate) try { navigator.vibrate($0); } catch (e) {} }, static_cast<int>(milliseconds));
}

} // namespace

WebCanvas::WebCanvas(std::string selector) : _selector(std::move(selector)) {}

WebCanvas::~WebCanvas()
{
    // Without a context Open never registered anything, so there is nothing to undo.
    if (!_context) return;
    const char* target = _selector.c_str();
    // The browser holds a raw pointer to this object, so each callback must be removed before the
    // object goes. The window and document handlers matter most, since they do not depend on the
    // canvas element. Keep this list matched to the registrations in Open.
    emscripten_set_touchstart_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousedown_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mousemove_callback(target, nullptr, EM_FALSE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, nullptr);
    Runtime::Instance().Vibration().SetDeviceSink({});
    emscripten_webgl_destroy_context(_context);
}

bool WebCanvas::Open(std::string& error)
{
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_TRUE; // the outline pass marks meshes in it
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    const char* target = _selector.c_str();
    _context = emscripten_webgl_create_context(target, &attributes);
    // Failure can be zero or a negative code; storing 0 makes the destructor skip its cleanup.
    if (_context <= 0) {
        _context = 0;
        error = "this browser has no WebGL 2";
        return false;
    }
    emscripten_webgl_make_context_current(_context);
    emscripten_set_touchstart_callback(target, this, EM_FALSE, TouchCallback);
    emscripten_set_touchmove_callback(target, this, EM_FALSE, TouchCallback);
    emscripten_set_touchend_callback(target, this, EM_FALSE, TouchCallback);
    emscripten_set_touchcancel_callback(target, this, EM_FALSE, TouchCallback);
    emscripten_set_mousedown_callback(target, this, EM_FALSE, MouseCallback);
    emscripten_set_mousemove_callback(target, this, EM_FALSE, MouseCallback);
    // A button let go outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, MouseCallback);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, KeyCallback);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, KeyCallback);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, VisibilityCallback);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_FALSE, BlurCallback);
    Runtime::Instance().Vibration().SetDeviceSink(VibrateInBrowser);
    // Sizes are needed before the first frame, not just from the first PumpEvents on.
    UpdateSize();
    return true;
}

void WebCanvas::PumpEvents()
{
    // The browser delivered the events between frames, straight into the input queue.
    UpdateSize();
}

// Runs at opening and on every PumpEvents, so layout, zoom and screen changes are picked up
// without a resize handler.
void WebCanvas::UpdateSize()
{
    emscripten_get_element_css_size(_selector.c_str(), &_cssWidth, &_cssHeight);
    // A collapsed canvas can measure 0; at least 1 keeps the divisions in PixelRatio and
    // ToDrawable finite.
    _cssWidth = std::max(_cssWidth, 1.0);
    _cssHeight = std::max(_cssHeight, 1.0);
    const double ratio = PixelRatio(emscripten_get_device_pixel_ratio(), _cssWidth, _cssHeight);
    const int width = static_cast<int>(std::lround(_cssWidth * ratio));
    const int height = static_cast<int>(std::lround(_cssHeight * ratio));
    // Setting a canvas's size clears its contents and reallocates its buffer, even when the size
    // is the same, so it is done only on a change.
    if (width != _drawableWidth || height != _drawableHeight) {
        emscripten_set_canvas_element_size(_selector.c_str(), width, height);
        _drawableWidth = width;
        _drawableHeight = height;
    }
    Screen::SetSize(_drawableWidth, _drawableHeight);
}

// The area cap is applied last and may push the ratio below 1. A 412 x 839 canvas at device ratio
// 2.625 gets 2, so 824 x 1678; a 1920 x 1080 one at ratio 1 gets sqrt(1500000 / 2073600), about
// 0.85, so 1633 x 919.
double WebCanvas::PixelRatio(double devicePixelRatio, double cssWidth, double cssHeight)
{
    const double ratio = std::clamp(devicePixelRatio, 1.0, MAX_PIXEL_RATIO);
    return std::min(ratio, std::sqrt(MAX_PIXELS / (cssWidth * cssHeight)));
}

// Scales by the rounded drawable size and flips y: on a 412 x 839 canvas drawn at 824 x 1678, the
// CSS point (100, 39) becomes (200, 1600).
Vec2 WebCanvas::ToDrawable(double x, double y) const
{
    const double sx = _drawableWidth / _cssWidth;
    const double sy = _drawableHeight / _cssHeight;
    return {static_cast<float>(x * sx), static_cast<float>(_drawableHeight - y * sy)};
}

bool WebCanvas::OnTouch(int eventType, const EmscriptenTouchEvent& event)
{
    for (int i = 0; i < event.numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event.touches[i];
        // The list also carries fingers that did not change in this event.
        if (!touch.isChanged) continue;
        const Vec2 at = ToDrawable(touch.targetX, touch.targetY);
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: {
            const int pointer = _held.FreePointer();
            // With no pointer free the finger gets no slot, so its later moves and its end are
            // ignored too.
            if (pointer < 0) break;
            _held.Fingers[pointer] = touch.identifier;
            // The move is queued before the button so that the press lands under the finger, not
            // at the pointer's previous place.
            Input::QueuePointerMove(at, pointer);
            Input::QueuePointerButton(true, pointer);
            break;
        }
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            if (const int pointer = _held.PointerOf(touch.identifier); pointer >= 0) Input::QueuePointerMove(at, pointer);
            break;
        default: { // end or cancel: a cancelled touch lets go of what it held too
            const int pointer = _held.PointerOf(touch.identifier);
            if (pointer < 0) break;
            Input::QueuePointerMove(at, pointer);
            Input::QueuePointerButton(false, pointer);
            _held.Fingers[pointer].reset();
            break;
        }
        }
    }
    return EM_TRUE; // no scroll, zoom, or mouse events made up from the touch
}

bool WebCanvas::OnMouse(int eventType, const EmscriptenMouseEvent& event)
{
    // A finger in slot 0 shuts the mouse out, as both drive the same pointer. Moves with no button
    // pressed also report button 0, so hovering still passes.
    if (event.button != 0 || _held.Fingers[0]) return EM_FALSE;
    const Vec2 at = ToDrawable(event.targetX, event.targetY);
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        Input::QueuePointerMove(at);
        Input::QueuePointerButton(true);
        _held.MouseHeld = true;
        return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEMOVE: Input::QueuePointerMove(at); return EM_TRUE;
    default:
        // Taken from the whole window, whose coordinates are not the canvas's: the release
        // is where the last move on the canvas was.
        if (!_held.MouseHeld) return EM_FALSE;
        Input::QueuePointerButton(false);
        _held.MouseHeld = false;
        return EM_TRUE;
    }
}

bool WebCanvas::OnKey(int eventType, const EmscriptenKeyboardEvent& event)
{
    const Key key = WebKeys::ForCode(event.code);
    if (key == Key::None) return EM_FALSE;
    const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
    // Auto-repeat is not queued as a new press, yet it is still consumed below, so a held arrow
    // key does not scroll the page.
    if (!event.repeat) {
        _held.SetKey(key, down);
        Input::QueueKey(key, down);
    }
    return EM_TRUE; // the arrows and Space do not scroll the page
}

// Showing the page again only restores the flag behind HasFocus; nothing is resumed here.
void WebCanvas::SetVisible(bool visible)
{
    _visible = visible;
    if (visible) return;
    // A page put away lets go of what it held and pauses the game, as a window losing the
    // focus does.
    ReleaseEverything();
    AppFocus::ReportLost();
}

void WebCanvas::ReleaseEverything() { _held.ReleaseEverything(); }

} // namespace engine::web
