/*
 * Keeps one SDL game controller open, passing its left stick to Input and rumble pulses to its
 * motors. DeviceAdded opens a controller only while none is held, Update polls the stick, and
 * DeviceRemoved closes the one in use and tries the rest.
 */
#include "engine/client/Gamepad.h"

#include "engine/client/InputMapping.h"
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>

namespace engine::client {

namespace {

SDL_GameController* Handle(void* controller) { return static_cast<SDL_GameController*>(controller); }

} // namespace

Gamepad::~Gamepad() { Close(); }

void Gamepad::DeviceAdded(int deviceIndex)
{
    if (_controller || !SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* opened = SDL_GameControllerOpen(deviceIndex);
    if (!opened) return;
    _controller = opened;
    // Removal events name the instance id; device indices shift as controllers come and go.
    _instanceId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(opened));
}

void Gamepad::DeviceRemoved(int instanceId)
{
    if (!_controller || instanceId != _instanceId) return;
    // Closed first, since DeviceAdded does nothing while a controller is held. The stick is zeroed
    // because Update writes nothing without one.
    Close();
    Input::SetGamepadAxes({});
    // Take over with another controller that is still there.
    for (int i = 0; i < SDL_NumJoysticks() && !_controller; ++i) DeviceAdded(i);
}

void Gamepad::Close()
{
    if (_controller) SDL_GameControllerClose(Handle(_controller));
    _controller = nullptr;
    _instanceId = -1;
}

void Gamepad::Update() const
{
    if (!_controller) return;
    SDL_GameController* c = Handle(_controller);
    Input::SetGamepadAxes(InputMapping::Stick(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                                              SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)));
}

void Gamepad::Rumble(int64_t milliseconds) const
{
    if (!_controller || milliseconds <= 0) return;
    // Capped at 10 seconds, which also keeps the value within 32 bits.
    const auto duration = static_cast<Uint32>(std::min<int64_t>(milliseconds, 10000));
    SDL_GameControllerRumble(Handle(_controller), RUMBLE_STRENGTH, RUMBLE_STRENGTH, duration);
}

} // namespace engine::client
