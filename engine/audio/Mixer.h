#pragma once

#include "engine/audio/Limiter.h"
#include "engine/audio/MusicTrack.h"
#include "engine/audio/PlayParams.h"
#include "engine/audio/SoundClip.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine {

// The game's mix, in plain C++: sound voices and layered music summed into interleaved
// stereo floats, scaled by the sound and music volumes, then peak-limited. It renders
// whenever asked (a device's buffer, a frame of a recording, a test's buffer), so what a
// test hears is what a player hears. Rendering allocates nothing and takes no lock; all
// calls come from one thread (the main thread: the devices are pumped from the frame).
//
// Voices are capped (SetVoiceCap, at most MAX_VOICES): a sound started with every voice busy
// takes the voice of the lowest priority (the oldest among equals) unless all are higher.
// Time here is frames of output: the game's time scale never reaches it, so sounds keep
// their pitch at any speed.
class Mixer {
public:
    // Frames per second of the mix and of every clip.
    static constexpr int SAMPLE_RATE = 22050;
    // The most sounds that can play at once, whatever the cap.
    static constexpr int MAX_VOICES = 64;
    // The limiter's ceiling, a little under full scale.
    static constexpr float CEILING = 0.89f;

    // No sound or music playing, unmuted, a cap of 24 voices, full volumes.
    Mixer();

    // Clamped to 1 to MAX_VOICES; voices already playing go on.
    void SetVoiceCap(int voices);
    // How many sounds may play at once.
    int VoiceCap() const { return _voiceCap; }
    // Starts `clip` (which must outlive its voice; the bank keeps it); false when every voice
    // is busy with a higher priority.
    bool Play(const SoundClip& clip, const PlayParams& params);
    // Sounds playing now.
    int ActiveVoices() const;
    // Cuts every sound at once (no fade); music goes on.
    void StopAllSounds();

    // Plays `track` from its start with its first `layers` layers, cross-fading from the
    // music playing over `fadeSeconds`; the same track again only changes the layers.
    void StartMusic(const MusicTrack& track, int layers, float fadeSeconds);
    // Fades layers in or out so that the first `layers` play.
    void SetMusicLayers(int layers, float fadeSeconds);
    // Fades out the track playing and the one fading, over `fadeSeconds` of output time.
    void StopMusic(float fadeSeconds);
    // The track playing (fading in or steady), or null.
    const MusicTrack* Music() const;
    // Layers asked for on the current track (0 before any track).
    int MusicLayers() const { return _musicLayers; }

    // Volumes in [0, 1] (clamped), applied at once.
    void SetSoundVolume(float volume);
    // The same for the music.
    void SetMusicVolume(float volume);
    // As set, 0 to 1.
    float SoundVolume() const { return _soundVolume; }
    // As set, 0 to 1.
    float MusicVolume() const { return _musicVolume; }
    // Muted, the output fades to silence within a few milliseconds; sounds and music go on.
    void SetMuted(bool muted);
    // Silenced (the game paused by the player, its window or page out of sight), the output
    // fades out and then everything holds where it is until it is heard again.
    void SetSilenced(bool silenced);

    // Fills `stereo` (left, right, left, ...; an even count) with the next frames of the mix.
    void Render(std::span<float> stereo);
    // Frames rendered so far while not held.
    int64_t FramesPlayed() const { return _framesPlayed; }
    // The limiter's gain at the end of the last render (1 = it was not needed).
    float LimiterGain() const { return _limiter.LastGain(); }

private:
    struct Voice {
        const SoundClip* Clip = nullptr;
        int64_t Position = 0;
        float Left = 0.0f;
        float Right = 0.0f;
        int Priority = 0;
        int64_t Started = 0; // a start counter: smaller is older
    };
    // A gain that moves linearly to its target, one step per frame.
    struct Ramp {
        float Value = 0.0f;
        float Target = 0.0f;
        float Step = 0.0f;
        void Set(float target, float seconds);
        float Next();
    };
    struct Deck {
        const MusicTrack* Track = nullptr;
        int64_t Position = 0;
        Ramp Gain;
        std::array<Ramp, MusicTrack::MAX_LAYERS> Layers;
    };

    Voice* VoiceFor(const SoundClip& clip, const PlayParams& params);
    Voice* OldestOf(const SoundClip& clip, int instances);
    void MixVoices(std::span<float> stereo);
    void MixDeck(Deck& deck, std::span<float> stereo);
    void Finish(std::span<float> stereo);
    bool Held() const { return _silenced && _silence.Value <= 0.0f; }

    std::array<Voice, MAX_VOICES> _voices{};
    int _voiceCap = 24;
    int64_t _starts = 0;
    std::array<Deck, 2> _decks{}; // the one playing, the one fading out
    int _musicLayers = 0;
    float _soundVolume = 1.0f;
    float _musicVolume = 1.0f;
    bool _silenced = false;
    Ramp _mute;    // 1 heard, 0 muted
    Ramp _silence; // 1 heard, 0 silenced
    Limiter _limiter;
    int64_t _framesPlayed = 0;
};

} // namespace engine
