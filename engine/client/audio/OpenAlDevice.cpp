/*
 * Plays the mixer's output through OpenAL by keeping a small ring of buffers queued on one source.
 * Open acquires the device, context, source and buffers, and the destructor gives them back. Each
 * Pump refills the buffers that have finished and starts the source if it isn't playing, so Pump
 * has to come round before the queue runs dry.
 */
#include "engine/client/audio/OpenAlDevice.h"

#include "engine/audio/Mixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::audio {

namespace {

constexpr int BUFFERS = 4;
// 512 frames at 22 050 Hz: 23 ms a buffer, about 93 ms queued.
constexpr int BUFFER_FRAMES = 512;

} // namespace

struct OpenAlDevice::State {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    ALuint Source = 0;
    std::array<ALuint, BUFFERS> Buffers{};
    // Stereo, interleaved: 1024 values for 512 frames. Both arrays are reused for each buffer.
    std::array<float, 2 * BUFFER_FRAMES> Mix{};
    std::array<int16_t, 2 * BUFFER_FRAMES> Pcm{};
    bool Primed = false;
};

std::unique_ptr<AudioDevice> OpenAlDevice::Open(std::string& error)
{
    auto state = std::make_unique<State>();
    state->Device = alcOpenDevice(nullptr);
    if (!state->Device) {
        error = "no audio output device";
        return nullptr;
    }
    state->Context = alcCreateContext(state->Device, nullptr);
    // A failure from here on has to undo the earlier steps by hand, because State has no
    // destructor to do it.
    if (!state->Context || !alcMakeContextCurrent(state->Context)) {
        error = "the audio device gave no context";
        if (state->Context) alcDestroyContext(state->Context);
        alcCloseDevice(state->Device);
        return nullptr;
    }
    alGenSources(1, &state->Source);
    alGenBuffers(BUFFERS, state->Buffers.data());
    // OpenAL keeps the first error until it is read, so one check covers both calls.
    if (alGetError() != AL_NO_ERROR) {
        error = "the audio device gave no source";
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(state->Context);
        alcCloseDevice(state->Device);
        return nullptr;
    }
    return std::unique_ptr<AudioDevice>(new OpenAlDevice(std::move(state)));
}

OpenAlDevice::OpenAlDevice(std::unique_ptr<State> state) : _state(std::move(state)) {}

OpenAlDevice::~OpenAlDevice()
{
    // The source goes first, as buffers still queued on it cannot be deleted. These al calls need
    // the context current, so it is let go only afterwards.
    alSourceStop(_state->Source);
    alDeleteSources(1, &_state->Source);
    alDeleteBuffers(BUFFERS, _state->Buffers.data());
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(_state->Context);
    alcCloseDevice(_state->Device);
}

void OpenAlDevice::Pump(Mixer& mixer)
{
    State& s = *_state;
    const auto fill = [&](ALuint buffer) {
        mixer.Render(s.Mix);
        for (size_t i = 0; i < s.Mix.size(); ++i)
            s.Pcm[i] = static_cast<int16_t>(std::lround(std::clamp(s.Mix[i], -1.0f, 1.0f) * 32767.0f));
        // alBufferData copies the samples, so Pcm is free for the next buffer.
        alBufferData(buffer, AL_FORMAT_STEREO16, s.Pcm.data(), static_cast<ALsizei>(s.Pcm.size() * sizeof(int16_t)),
                     Mixer::SAMPLE_RATE);
        alSourceQueueBuffers(s.Source, 1, &buffer);
    };
    // The first pump queues all the buffers, since none can be reported as processed before it was
    // queued.
    if (!s.Primed) {
        for (const ALuint buffer : s.Buffers) fill(buffer);
        s.Primed = true;
    }
    ALint done = 0;
    alGetSourcei(s.Source, AL_BUFFERS_PROCESSED, &done);
    for (ALint i = 0; i < done; ++i) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(s.Source, 1, &buffer);
        fill(buffer);
    }
    ALint playing = 0;
    alGetSourcei(s.Source, AL_SOURCE_STATE, &playing);
    // Starts the source the first time, and again after it stopped because every queued buffer had
    // played out.
    if (playing != AL_PLAYING) alSourcePlay(s.Source);
}

} // namespace engine::audio
