#pragma once

#include <cstdint>

namespace engine::client {

// The first game controller plugged in: its left stick steers the joystick (through
// Input::SetGamepadAxes) and it plays the vibrator's pulses as rumble. Another controller
// takes over when the one in use is unplugged.
class Gamepad {
public:
    // Both motors' strength for a pulse, of SDL's 0 to 0xFFFF.
    static constexpr uint16_t RUMBLE_STRENGTH = 0xC000;

    Gamepad() = default;
    ~Gamepad();
    Gamepad(const Gamepad&) = delete;
    Gamepad& operator=(const Gamepad&) = delete;

    // SDL device events: a joystick index when added, an instance id when removed.
    void DeviceAdded(int deviceIndex);
    // Ignored unless it is the controller in use, which then lets go of the stick and hands over
    // to another controller still plugged in.
    void DeviceRemoved(int instanceId);
    // Reads the stick into the input; once per frame, after the events.
    void Update() const;
    // Rumbles for a while; nothing without a controller.
    void Rumble(int64_t milliseconds) const;
    // A controller is in use.
    bool Connected() const { return _controller != nullptr; }
    // Lets go of the controller in use, if any; unlike an unplugging, it leaves the stick's
    // last value in Input.
    void Close();

private:
    void* _controller = nullptr; // SDL_GameController
    int _instanceId = -1;
};

} // namespace engine::client
