/*
 * Owns the SDL session, the window and its GL context, and translates SDL events into the engine's
 * input queue. Open builds these up in order and Close takes them down in reverse, also after an
 * Open that got only part of the way. Each frame PumpEvents drains the events through Handle, then
 * refreshes the sizes and the stick. Pointer positions are scaled with the sizes UpdateSize last
 * stored, and _held remembers what is pressed so that losing the focus can release it.
 */
#include "engine/client/Window.h"

#include "engine/client/InputMapping.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Runtime.h"
#include "engine/render/Screen.h"

#include <SDL.h>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine::client {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds only: the GL driver keeps some allocations for the life of the process,
// and it is unloaded when SDL shuts down, before LeakSanitizer reports at exit. Its frames
// would then have no names and could not be told apart from ours. Pinning every library
// loaded so far keeps those frames named, so the suppressions can name the driver.
void PinLoadedLibraries()
{
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            // Only names that are full paths are pinned, which passes over the main program's
            // empty name. RTLD_NOLOAD loads nothing new, and RTLD_NODELETE keeps the library
            // mapped whatever is closed later.
            if (info->dlpi_name && info->dlpi_name[0] == '/')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // 0 carries on to the next library; another value would end the walk.
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

} // namespace

Window::Window() = default;

Window::~Window() { Close(); }

bool Window::Open(const std::string& title, int width, int height, std::string& error)
{
    // Reopening starts from nothing; on a window that was never opened this finds nothing to
    // release.
    Close();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    // Set only once SDL_Init has succeeded, so that Close calls SDL_Quit just for a session
    // started here.
    _sdlStarted = true;
    // Controllers are optional: a machine without them still plays.
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);

    // SDL reads these attributes when it creates the window and the context, so they have to be
    // set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8); // the outline pass marks meshes in it
    _window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        error = std::string("no window: ") + SDL_GetError();
        Close();
        return false;
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(_window, static_cast<SDL_GLContext>(_context));
    // Only now, with the context made, is the GL driver among the loaded libraries.
    PinLoadedLibraries();
    // SDL returns 0 when the interval was accepted; a refusal is no error, it only leaves _vsync
    // false.
    _vsync = SDL_GL_SetSwapInterval(1) == 0;
    UpdateSize();
    // Picks up a controller that was already plugged in; after the first one opens, further calls
    // do nothing.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) _gamepad.DeviceAdded(i);
    // The sink holds `this`, so Close has to take it back before the window goes away.
    Runtime::Instance().Vibration().SetDeviceSink([this](int64_t milliseconds) { _gamepad.Rumble(milliseconds); });
    return true;
}

// The order matters: the sink goes before the gamepad it rumbles, the context before its window,
// and SDL_Quit last, since the other calls need SDL running. The runtime may already be gone,
// hence the null test. The members are reset, so closing twice does no harm.
void Window::Close()
{
    Runtime* runtime = Runtime::Current();
    if (_window && runtime) runtime->Vibration().SetDeviceSink({});
    _gamepad.Close();
    if (_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(_context));
    if (_window) SDL_DestroyWindow(_window);
    _context = nullptr;
    _window = nullptr;
    if (_sdlStarted) SDL_Quit();
    _sdlStarted = false;
}

void Window::PumpEvents()
{
    SDL_Event event;
    while (SDL_PollEvent(&event)) Handle(event);
    // After the events, so that a resize handled in this pump is in Screen before the frame is
    // drawn.
    UpdateSize();
    _gamepad.Update();
}

void Window::Handle(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_QUIT: _closeRequested = true; break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) _closeRequested = true;
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN ||
                 e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            _focused = false;
            ReleaseEverything();
            AppFocus::ReportLost();
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            _focused = true;
        else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(e.key.keysym.scancode, e.type == SDL_KEYDOWN, e.key.repeat != 0); break;
    // Mouse events that SDL makes up from touches are skipped: the finger events say it.
    case SDL_MOUSEMOTION:
        // The mouse and the first finger share pointer 0, so the mouse is ignored while that
        // finger is down.
        if (e.motion.which != SDL_TOUCH_MOUSEID && !_held.Fingers[0])
            PointerAt(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || _held.Fingers[0]) break;
        // The move is queued ahead of the button, so the press or release happens where the cursor
        // is now, not at the last motion event.
        PointerAt(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        _held.MouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
        Input::QueuePointerButton(_held.MouseHeld);
        break;
    case SDL_FINGERDOWN: {
        const int pointer = _held.FreePointer();
        // With no pointer free the finger is dropped.
        if (pointer < 0) break;
        _held.Fingers[pointer] = e.tfinger.fingerId;
        Input::QueuePointerMove(
            InputMapping::PointerFromTouch(e.tfinger.x, e.tfinger.y, _drawableWidth, _drawableHeight), pointer);
        Input::QueuePointerButton(true, pointer);
        break;
    }
    case SDL_FINGERMOTION:
        // SDL's finger ids are matched to the pointer taken at finger down; a finger that holds
        // none is ignored.
        if (const int pointer = _held.PointerOf(e.tfinger.fingerId); pointer >= 0)
            Input::QueuePointerMove(
                InputMapping::PointerFromTouch(e.tfinger.x, e.tfinger.y, _drawableWidth, _drawableHeight), pointer);
        break;
    case SDL_FINGERUP: {
        const int pointer = _held.PointerOf(e.tfinger.fingerId);
        if (pointer < 0) break;
        // The finger's last position goes in before its release, and the pointer is freed only
        // after both are queued.
        Input::QueuePointerMove(
            InputMapping::PointerFromTouch(e.tfinger.x, e.tfinger.y, _drawableWidth, _drawableHeight), pointer);
        Input::QueuePointerButton(false, pointer);
        _held.Fingers[pointer].reset();
        break;
    }
    case SDL_APP_WILLENTERBACKGROUND: AppFocus::ReportLost(); break;
    // A controller's start and back buttons are the back key.
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // Sent through HandleKey like a real key, so the press is also recorded in _held.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START || e.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
            HandleKey(SDL_SCANCODE_ESCAPE, e.type == SDL_CONTROLLERBUTTONDOWN, false);
        break;
    case SDL_CONTROLLERDEVICEADDED: _gamepad.DeviceAdded(e.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: _gamepad.DeviceRemoved(e.cdevice.which); break;
    default: break;
    }
}

void Window::HandleKey(int scancode, bool down, bool repeat)
{
    const Key key = InputMapping::KeyForScancode(scancode);
    // SDL repeats key-down while a key is held; dropping the repeats leaves one press per stroke.
    if (key == Key::None || repeat) return;
    _held.SetKey(key, down);
    Input::QueueKey(key, down);
}

void Window::PointerAt(float x, float y)
{
    Input::QueuePointerMove(
        InputMapping::PointerFromWindow(x, y, _windowWidth, _windowHeight, _drawableWidth, _drawableHeight));
}

void Window::ReleaseEverything()
{
    // Keys and buttons let go while another window has the focus never report their
    // release here; the game must not keep walking.
    _held.ReleaseEverything();
}

void Window::UpdateSize()
{
    // Without a window the last sizes stay as they are.
    if (!_window) return;
    SDL_GetWindowSize(_window, &_windowWidth, &_windowHeight);
    SDL_GL_GetDrawableSize(_window, &_drawableWidth, &_drawableHeight);
    Screen::SetSize(_drawableWidth, _drawableHeight);
}

void Window::SwapBuffers()
{
    if (_window) SDL_GL_SwapWindow(_window);
}

void Window::SetSize(int width, int height)
{
    if (_window) SDL_SetWindowSize(_window, width, height);
}

} // namespace engine::client
