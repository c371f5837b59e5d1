/*
 * Sums 16-bit clips into stereo floats, frame by frame, and keeps the state that carries over
 * between calls. Play claims a voice and fixes its left and right gains; StartMusic moves the
 * current deck aside to fade out and sets up a new one. Render then adds the voices and both
 * decks, and applies mute, silence and the limiter last. The fades advance only while rendering,
 * so their length is counted in output frames, not in calls.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float SAMPLE_SCALE = 1.0f / 32768.0f;
// Mute and silence fade over this long, so that they never click.
constexpr float QUICK_FADE_SECONDS = 0.03f;

} // namespace

// The step is worked out from the current value, so a ramp turned round midway still takes the
// full time: from 0.5 to 1 over 1 s, each frame adds 0.5 / 22050. A time shorter than one frame
// jumps straight to the target.
void Mixer::Ramp::Set(float target, float seconds)
{
    Target = target;
    const float frames = seconds * static_cast<float>(SAMPLE_RATE);
    if (frames < 1.0f) {
        Value = target;
        Step = 0.0f;
        return;
    }
    Step = std::fabs(target - Value) / frames;
}

float Mixer::Ramp::Next()
{
    // The clamp makes the value land exactly on the target; Held and MixDeck rely on a fade out
    // really reaching 0.
    if (Value < Target) Value = std::min(Target, Value + Step);
    else if (Value > Target) Value = std::max(Target, Value - Step);
    return Value;
}

Mixer::Mixer() : _limiter(CEILING, 0.15f, SAMPLE_RATE)
{
    _mute.Set(1.0f, 0.0f);
    _silence.Set(1.0f, 0.0f);
}

void Mixer::SetVoiceCap(int voices) { _voiceCap = std::clamp(voices, 1, MAX_VOICES); }

bool Mixer::Play(const SoundClip& clip, const PlayParams& params)
{
    if (clip.Frames() == 0) return false;
    Voice* voice = VoiceFor(clip, params);
    if (!voice) return false;
    const float pan = std::clamp(params.Pan, -1.0f, 1.0f);
    // Pan -1 to 1 becomes an angle from 0 to a quarter turn, so the squares of the two gains add
    // up to the same power everywhere: the centre gives about 0.707 on each side, full left gives
    // 1 and 0.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    *voice = {&clip, 0, params.Gain * std::cos(angle), params.Gain * std::sin(angle), params.Priority, _starts++};
    return true;
}

// The instance limit comes first: a clip at its limit restarts its own oldest voice, even when
// others are free and whatever its priority. Otherwise the first free voice is taken, then the
// weakest, provided its priority is not above the new sound's. The cap is at least 1, so `weakest`
// is set once the loop ends.
Mixer::Voice* Mixer::VoiceFor(const SoundClip& clip, const PlayParams& params)
{
    if (Voice* same = OldestOf(clip, params.MaxInstances)) return same;
    Voice* weakest = nullptr;
    for (int i = 0; i < _voiceCap; ++i) {
        Voice& voice = _voices[i];
        if (!voice.Clip) return &voice;
        const bool weaker = !weakest || voice.Priority < weakest->Priority ||
                            (voice.Priority == weakest->Priority && voice.Started < weakest->Started);
        if (weaker) weakest = &voice;
    }
    return weakest->Priority <= params.Priority ? weakest : nullptr;
}

// Null while the clip is below its limit; a limit under 1 counts as 1.
Mixer::Voice* Mixer::OldestOf(const SoundClip& clip, int instances)
{
    int count = 0;
    Voice* oldest = nullptr;
    for (int i = 0; i < _voiceCap; ++i) {
        Voice& voice = _voices[i];
        if (voice.Clip != &clip) continue;
        ++count;
        if (!oldest || voice.Started < oldest->Started) oldest = &voice;
    }
    return count >= std::max(instances, 1) ? oldest : nullptr;
}

int Mixer::ActiveVoices() const
{
    return static_cast<int>(std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.Clip; }));
}

void Mixer::StopAllSounds()
{
    for (Voice& voice : _voices) voice.Clip = nullptr;
}

void Mixer::StartMusic(const MusicTrack& track, int layers, float fadeSeconds)
{
    // A track that is fading out has a target of 0, so asking for it again starts it from the
    // beginning while the old copy fades in the other deck.
    if (_decks[0].Track == &track && _decks[0].Gain.Target > 0.0f) {
        SetMusicLayers(layers, fadeSeconds);
        return;
    }
    _decks[1] = _decks[0];
    _decks[1].Gain.Set(0.0f, fadeSeconds);
    Deck& deck = _decks[0];
    deck = Deck{};
    deck.Track = &track;
    deck.Gain.Set(1.0f, fadeSeconds);
    _musicLayers = 0;
    // The layers go to their gains at once because the deck's gain already does the fade in;
    // ramping both would multiply the two fades.
    SetMusicLayers(layers, 0.0f);
}

void Mixer::SetMusicLayers(int layers, float fadeSeconds)
{
    Deck& deck = _decks[0];
    if (!deck.Track) return;
    const int count = static_cast<int>(deck.Track->Layers.size());
    _musicLayers = std::clamp(layers, 1, count);
    for (int i = 0; i < count; ++i) deck.Layers[i].Set(i < _musicLayers ? 1.0f : 0.0f, fadeSeconds);
}

void Mixer::StopMusic(float fadeSeconds)
{
    for (Deck& deck : _decks) deck.Gain.Set(0.0f, fadeSeconds);
}

const MusicTrack* Mixer::Music() const { return _decks[0].Gain.Target > 0.0f ? _decks[0].Track : nullptr; }

void Mixer::SetSoundVolume(float volume) { _soundVolume = std::clamp(volume, 0.0f, 1.0f); }
void Mixer::SetMusicVolume(float volume) { _musicVolume = std::clamp(volume, 0.0f, 1.0f); }
void Mixer::SetMuted(bool muted) { _mute.Set(muted ? 0.0f : 1.0f, QUICK_FADE_SECONDS); }

void Mixer::SetSilenced(bool silenced)
{
    _silenced = silenced;
    _silence.Set(silenced ? 0.0f : 1.0f, QUICK_FADE_SECONDS);
}

void Mixer::Render(std::span<float> stereo)
{
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    // While held, the buffer stays zero and no position or ramp moves, so everything resumes where
    // it stopped.
    if (Held()) return;
    MixVoices(stereo);
    for (Deck& deck : _decks) MixDeck(deck, stereo);
    Finish(stereo);
    _framesPlayed += static_cast<int64_t>(stereo.size() / 2);
}

void Mixer::MixVoices(std::span<float> stereo)
{
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    // Goes through the whole array, not just up to the cap, so that voices above a lowered cap
    // still play to their end.
    for (Voice& voice : _voices) {
        if (!voice.Clip) continue;
        const std::span<const int16_t> samples = voice.Clip->Samples();
        const int64_t count = std::min(frames, voice.Clip->Frames() - voice.Position);
        const float left = voice.Left * _soundVolume * SAMPLE_SCALE;
        const float right = voice.Right * _soundVolume * SAMPLE_SCALE;
        for (int64_t i = 0; i < count; ++i) {
            const float s = static_cast<float>(samples[static_cast<size_t>(voice.Position + i)]);
            stereo[static_cast<size_t>(2 * i)] += s * left;
            stereo[static_cast<size_t>(2 * i + 1)] += s * right;
        }
        voice.Position += count;
        if (voice.Position >= voice.Clip->Frames()) voice.Clip = nullptr;
    }
}

void Mixer::MixDeck(Deck& deck, std::span<float> stereo)
{
    if (!deck.Track || deck.Track->Frames() == 0) return;
    const int64_t frames = static_cast<int64_t>(stereo.size() / 2);
    const int64_t length = deck.Track->Frames();
    const float scale = _musicVolume * SAMPLE_SCALE;
    const size_t layers = deck.Track->Layers.size();
    for (int64_t i = 0; i < frames; ++i) {
        const size_t at = static_cast<size_t>((deck.Position + i) % length);
        float sum = 0.0f;
        for (size_t layer = 0; layer < layers; ++layer) {
            // The ramp must step even for a layer at 0, or a layer fading in would never start.
            const float gain = deck.Layers[layer].Next();
            if (gain > 0.0f) sum += gain * static_cast<float>(deck.Track->Layers[layer]->Samples()[at]);
        }
        const float s = sum * deck.Gain.Next() * scale;
        stereo[static_cast<size_t>(2 * i)] += s;
        stereo[static_cast<size_t>(2 * i + 1)] += s;
    }
    deck.Position = (deck.Position + frames) % length;
    // The deck is released only once its fade out is complete; a deck at 0 that is about to fade
    // in has a target above 0 and stays.
    if (deck.Gain.Value <= 0.0f && deck.Gain.Target <= 0.0f) deck.Track = nullptr;
}

void Mixer::Finish(std::span<float> stereo)
{
    for (size_t i = 0; i + 1 < stereo.size(); i += 2) {
        // Both ramps step once per frame, and their gain comes before the limiter, so the limiter
        // measures the level actually put out.
        const float gain = _mute.Next() * _silence.Next();
        float& left = stereo[i];
        float& right = stereo[i + 1];
        left *= gain;
        right *= gain;
        _limiter.Process(left, right);
    }
}

} // namespace engine
