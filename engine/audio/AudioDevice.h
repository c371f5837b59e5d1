#pragma once

namespace engine {

class Mixer;

// Where the mix is heard. The device is pumped once a frame on the main thread: it asks the
// mixer for as many frames as its queue has room for, so there is no audio thread of the
// game's own, no lock and nothing shared. Only the windowed client makes one.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Tops the device's queue up from `mixer`.
    virtual void Pump(Mixer& mixer) = 0;
};

} // namespace engine
