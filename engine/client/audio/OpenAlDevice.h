#pragma once

#include "engine/audio/AudioDevice.h"

#include <memory>
#include <string>

namespace engine::audio {

// The desktop's (OpenAL Soft) and the browser's (emscripten's OpenAL over Web Audio) device:
// one streaming source fed with the mixer's stereo 16-bit frames from a few small queued
// buffers, refilled on the main thread as they finish. An underrun (a long frame) restarts
// the source once the queue is full again.
class OpenAlDevice final : public AudioDevice {
public:
    // The system's default output; null with `error` when there is none.
    static std::unique_ptr<AudioDevice> Open(std::string& error);

    ~OpenAlDevice() override;
    void Pump(Mixer& mixer) override;

private:
    struct State;
    explicit OpenAlDevice(std::unique_ptr<State> state);

    std::unique_ptr<State> _state;
};

} // namespace engine::audio
