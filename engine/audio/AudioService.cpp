/*
 * Turns requests by name or position into mixer calls and drives the mix once per Update. Find
 * gives an entry of the bank, Play and PlayAt adjust a copy of its authored parameters, and the
 * mixer starts the voice. Later PlayAt calls use the position and right direction given to
 * SetListener; a sound already playing keeps the gain and pan it started with. In offline
 * rendering, Update pulls the mix itself and passes it to an open recording.
 */
#include "engine/audio/AudioService.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The longest frame mixed at once offline; a longer frame's sound is mixed in pieces.
constexpr int MAX_FRAME_FRAMES = Mixer::SAMPLE_RATE / 4;

} // namespace

AudioService::AudioService(AssetDatabase& assets) : _bank(assets)
{
    _mixer.SetVoiceCap(_bank.VoiceCap());
    _frame.resize(2 * MAX_FRAME_FRAMES);
}

AudioService::~AudioService() { StopRecording(); }

void AudioService::Play(SoundId sound, float gain)
{
    if (!sound) return;
    PlayParams params = sound.Entry->Params;
    params.Gain *= gain;
    _mixer.Play(*sound.Entry->Clip, params);
}

void AudioService::PlayAt(SoundId sound, Vec3 position, float gain)
{
    if (!sound) return;
    _mixer.Play(*sound.Entry->Clip, Placed(*sound.Entry, position, gain));
}

// Gain falls with the square of what is left of the way to Far: with Near 4 and Far 30, a sound 17
// m away has t = 0.5 and plays at a quarter. Pan is the offset along the listener's right: 6 m
// with a PanWidth of 12 gives 0.5.
PlayParams AudioService::Placed(const SoundBank::Sound& sound, Vec3 position, float gain) const
{
    const SoundBank::Distance& range = _bank.Range();
    const Vec3 offset = position - _listener;
    const float distance = std::sqrt(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const float span = std::max(range.Far - range.Near, 1e-3f);
    const float t = std::clamp((distance - range.Near) / span, 0.0f, 1.0f);
    PlayParams params = sound.Params;
    params.Gain *= gain * (1.0f - t) * (1.0f - t);
    const float side = offset.x * _right.x + offset.y * _right.y + offset.z * _right.z;
    params.Pan = std::clamp(side / std::max(range.PanWidth, 1e-3f), -1.0f, 1.0f);
    return params;
}

void AudioService::SetListener(Vec3 position, Vec3 right)
{
    _listener = position;
    const float length = std::sqrt(right.x * right.x + right.y * right.y + right.z * right.z);
    // A direction too short to normalise leaves the previous one in place.
    if (length > 1e-6f) _right = {right.x / length, right.y / length, right.z / length};
}

bool AudioService::StartMusic(std::string_view track, int layers, float fadeSeconds)
{
    const MusicTrack* music = _bank.FindMusic(track);
    if (!music) return false;
    _mixer.StartMusic(*music, layers, fadeSeconds);
    return true;
}

// Pause and focus are kept as separate flags, so lifting one leaves the game silent while the
// other still holds.
void AudioService::SetPaused(bool paused)
{
    _paused = paused;
    ApplySilence();
}

void AudioService::SetFocused(bool focused)
{
    _focused = focused;
    ApplySilence();
}

void AudioService::SetOfflineRender(bool on)
{
    _offline = on;
    _owedFrames = 0.0;
    _frameSamples = 0;
}

bool AudioService::StartRecording(const std::filesystem::path& file, std::string& error)
{
    if (!_recording.Open(file, 2, Mixer::SAMPLE_RATE, error)) return false;
    SetOfflineRender(true);
    return true;
}

bool AudioService::StopRecording() { return _recording.Close(); }

void AudioService::Update(float realSeconds)
{
    if (_device) _device->Pump(_mixer);
    _frameSamples = 0;
    if (!_offline) return;
    // The fraction of a frame is carried over: 1/60 s owes 367.5 frames, so updates mix 367 and
    // 368 in turn.
    _owedFrames += std::max(0.0f, realSeconds) * Mixer::SAMPLE_RATE;
    auto frames = static_cast<int64_t>(_owedFrames);
    _owedFrames -= static_cast<double>(frames);
    while (frames > 0) {
        const int64_t piece = std::min<int64_t>(frames, MAX_FRAME_FRAMES);
        const std::span<float> mix(_frame.data(), static_cast<size_t>(2 * piece));
        _mixer.Render(mix);
        if (_recording.IsOpen()) _recording.Write(mix);
        _frameSamples = mix.size();
        frames -= piece;
    }
}

} // namespace engine
