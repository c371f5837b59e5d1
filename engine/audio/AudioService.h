#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/WavWriter.h"
#include "engine/core/Vec3.h"

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AssetDatabase;

// The game's sound: named sounds, at a world position or not, music tracks with layers, the
// volumes, and what silences it all. The Runtime owns it; everything is called on the main
// thread. It opens no device by itself: the windowed client hands it one (SetDevice). Without
// one (headless runs, tests) nothing is heard unless offline rendering is on, which mixes
// the frame's length of sound on every Update: into a recording, and into LastFrame.
class AudioService {
public:
    // A sound to play; resolve once with Find. Empty (false) for an unknown name.
    struct SoundId {
        // The bank's entry; lives as long as the service.
        const SoundBank::Sound* Entry = nullptr;
        // False for an unknown name.
        explicit operator bool() const { return Entry != nullptr; }
    };

    // Loads the sound bank from `assets` (a LoadError for a bad one) and takes its voice cap.
    explicit AudioService(AssetDatabase& assets);
    ~AudioService();

    // Looks a sound up by its authored name; empty when there is none. Resolve once, play often.
    SoundId Find(std::string_view name) const { return {_bank.Find(name)}; }
    // The authored sounds and tracks.
    const SoundBank& Bank() const { return _bank; }
    // Plays the sound as heard from the listener (centred, at its authored gain). An empty id
    // does nothing.
    void Play(SoundId sound, float gain = 1.0f);
    // Plays it placed at a world position: quieter with distance from the listener, panned
    // by its side (see SoundBank::Distance).
    void PlayAt(SoundId sound, Vec3 position, float gain = 1.0f);
    // Where the sounds are heard from (the camera's target) and the world direction of the
    // listener's right.
    void SetListener(Vec3 position, Vec3 right);

    // Starts the named track (cross-fading over `fadeSeconds`); false for an unknown name.
    bool StartMusic(std::string_view track, int layers, float fadeSeconds);
    // Plays the first `layers` layers of the current track (at least 1, at most its count),
    // fading over `fadeSeconds` of real time; nothing without a track.
    void SetMusicLayers(int layers, float fadeSeconds) { _mixer.SetMusicLayers(layers, fadeSeconds); }
    // Fades the music out over `fadeSeconds` of real time (0: at once).
    void StopMusic(float fadeSeconds) { _mixer.StopMusic(fadeSeconds); }

    // The player's sound volume, 0 to 1 (clamped), applied at once.
    void SetSoundVolume(float volume) { _mixer.SetSoundVolume(volume); }
    // The player's music volume, 0 to 1 (clamped), applied at once.
    void SetMusicVolume(float volume) { _mixer.SetMusicVolume(volume); }
    // The player's mute: the output fades within a few milliseconds; sounds and music go on.
    void SetMuted(bool muted) { _mixer.SetMuted(muted); }
    // The player's pause; silences the game until it is lifted.
    void SetPaused(bool paused);
    // Whether the window or page is in front; without focus the game is silent.
    void SetFocused(bool focused);

    // The device that plays the mix from now on (null: none).
    void SetDevice(std::unique_ptr<AudioDevice> device) { _device = std::move(device); }
    // A device plays the mix (the windowed client); false headless and in tests.
    bool HasDevice() const { return _device != nullptr; }
    // Offline rendering: each Update mixes the frame's length of sound itself.
    void SetOfflineRender(bool on);
    // Records the mix into a stereo 16-bit WAV from now on (offline rendering on); false with
    // `error` when the file cannot be written.
    bool StartRecording(const std::filesystem::path& file, std::string& error);
    // Ends the recording; false when some of it could not be written.
    bool StopRecording();

    // Once a frame, after the frame's game step: `realSeconds` of wall time (the headless
    // runner's fixed frame time), never the scaled game time.
    void Update(float realSeconds);
    // The stereo frames mixed by the last Update in offline rendering (empty otherwise).
    std::span<const float> LastFrame() const { return {_frame.data(), _frameSamples}; }

    // The mixer itself, for tests and the device's pump.
    Mixer& GetMixer() { return _mixer; }

private:
    void ApplySilence() { _mixer.SetSilenced(_paused || !_focused); }
    PlayParams Placed(const SoundBank::Sound& sound, Vec3 position, float gain) const;

    SoundBank _bank;
    Mixer _mixer;
    std::unique_ptr<AudioDevice> _device;
    WavWriter _recording;
    Vec3 _listener;
    Vec3 _right{1.0f, 0.0f, 0.0f};
    bool _offline = false;
    bool _paused = false;
    bool _focused = true;
    double _owedFrames = 0.0;
    std::vector<float> _frame; // reserved once: a frame's mix, at most MAX_FRAME_SECONDS
    size_t _frameSamples = 0;
};

} // namespace engine
