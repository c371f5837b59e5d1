/*
 * Feeds sounds and music to a mixer, renders blocks of samples and judges the result by its peak,
 * its root mean square or the voice count. Most clips are sine tones made in memory, so the
 * expected levels can be reasoned out; the last test plays the authored sounds instead. Mixers are
 * built afresh for the separate measurements, because voices, volumes, fades and the limiter carry
 * over from one Render to the next. Tracks and clips are declared before the mixer that plays them
 * and so outlive it.
 */
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/content/AssetDatabase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <vector>

using namespace engine;

namespace {

// A tone of `frames` samples at `amplitude` of full scale.
std::shared_ptr<const SoundClip> Tone(float hz, int frames, float amplitude)
{
    // The amplitude must stay within 0 to 1, or the cast to 16 bits overflows. At 22,050 samples a
    // second a tone of 22,050 frames with a whole number of hertz ends on a full cycle, so it can
    // loop without a click.
    std::vector<int16_t> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        samples[static_cast<size_t>(i)] =
            static_cast<int16_t>(amplitude * 32767.0f * std::sin(6.2831853f * hz * static_cast<float>(i) / Mixer::SAMPLE_RATE));
    return std::make_shared<const SoundClip>("tone", std::move(samples));
}

// Each frame takes two floats, one per channel, and the mixer learns the length from the buffer's
// size. Rendering moves the mixer on, so a second call continues where the first ended.
std::vector<float> Render(Mixer& mixer, int frames)
{
    std::vector<float> out(static_cast<size_t>(2 * frames));
    mixer.Render(out);
    return out;
}

float Peak(const std::vector<float>& v)
{
    float peak = 0.0f;
    for (const float s : v) peak = std::max(peak, std::fabs(s));
    return peak;
}

// The sum is kept in double because thousands of small squares are added. Dividing by at least 1
// makes an empty buffer give 0 instead of NaN.
float Rms(const std::vector<float>& v)
{
    double sum = 0.0;
    for (const float s : v) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(std::max<size_t>(v.size(), 1))));
}

} // namespace

TEST(MixerTest, VoicesStayCappedAndPriorityDecidesWhoIsStolen)
{
    Mixer mixer;
    mixer.SetVoiceCap(8);
    std::vector<std::shared_ptr<const SoundClip>> clips;
    // The clips all carry the name "tone", yet eight of them play at once under an instance limit
    // of 4, so that limit counts clip objects, not names, and only the cap of 8 holds here.
    for (int i = 0; i < 100; ++i) clips.push_back(Tone(200.0f + 10.0f * static_cast<float>(i), 4000, 0.9f));
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(mixer.Play(*clips[static_cast<size_t>(i)], {1.0f, 0.0f, 1, 4}));
    EXPECT_EQ(mixer.ActiveVoices(), 8) << "a hundred deaths at once still take eight voices";
    // Nothing is rendered between the plays, so no voice can end by itself: the eight of priority
    // 1 still hold their places when priority 5 and then priority 0 ask for one.
    const auto important = Tone(990.0f, 4000, 0.5f);
    EXPECT_TRUE(mixer.Play(*important, {1.0f, 0.0f, 5, 4})) << "a higher priority steals";
    EXPECT_FALSE(mixer.Play(*clips[0], {1.0f, 0.0f, 0, 4})) << "a lower priority is refused";
    EXPECT_EQ(mixer.ActiveVoices(), 8);

    const auto same = Tone(440.0f, 4000, 0.5f);
    Mixer instances;
    for (int i = 0; i < 10; ++i) instances.Play(*same, {1.0f, 0.0f, 0, 3});
    EXPECT_EQ(instances.ActiveVoices(), 3) << "the same clip restarts its oldest voice past its instance limit";
}

TEST(MixerTest, AHundredLoudSoundsAtOnceAreLimitedBelowFullScale)
{
    Mixer mixer;
    mixer.SetVoiceCap(Mixer::MAX_VOICES);
    std::vector<std::shared_ptr<const SoundClip>> clips;
    // Equal pitch and phase make the peaks of the tones coincide, the worst case for the limiter.
    // Separate clip objects keep the instance limit of 1 from thinning them out.
    for (int i = 0; i < 100; ++i) clips.push_back(Tone(300.0f, 2000, 0.9f));
    for (const auto& clip : clips) mixer.Play(*clip, {1.0f, 0.0f, 0, 1});
    const std::vector<float> out = Render(mixer, 2000);
    EXPECT_LE(Peak(out), Mixer::CEILING + 1e-6f);
    // The lower bound keeps a mixer that simply went silent from passing.
    EXPECT_GT(Peak(out), 0.5f);
    EXPECT_LT(mixer.LimiterGain(), 1.0f);
}

TEST(MixerTest, VolumeScalesMuteAndSilenceAreSilent)
{
    // The tones are quiet to stay clear of the limiter, which would spoil the proportion between
    // volume and level that is measured here.
    const auto clip = Tone(500.0f, 22050, 0.2f);
    MusicTrack track{"t", {Tone(110.0f, 22050, 0.2f)}};
    const auto rmsAt = [&](float soundVolume, float musicVolume) {
        Mixer mixer;
        mixer.SetSoundVolume(soundVolume);
        mixer.SetMusicVolume(musicVolume);
        mixer.Play(*clip, {});
        mixer.StartMusic(track, 1, 0.0f);
        return Rms(Render(mixer, 4000));
    };
    const float full = rmsAt(1.0f, 0.0f);
    EXPECT_GT(full, 0.05f);
    EXPECT_NEAR(rmsAt(0.5f, 0.0f), full * 0.5f, full * 0.01f);
    EXPECT_NEAR(rmsAt(0.0f, 1.0f) * 0.25f, rmsAt(0.0f, 0.25f), full * 0.01f);

    for (const bool mute : {true, false}) {
        Mixer mixer;
        mixer.Play(*clip, {});
        mixer.StartMusic(track, 1, 0.0f);
        if (mute) mixer.SetMuted(true);
        else mixer.SetSilenced(true);
        Render(mixer, 2000); // the quick fade
        // Taken after the fade, since the position may still advance while the sound dies away.
        const int64_t played = mixer.FramesPlayed();
        EXPECT_EQ(Peak(Render(mixer, 2000)), 0.0f) << (mute ? "muted" : "silenced");
        if (!mute) {
            EXPECT_EQ(mixer.FramesPlayed(), played) << "silenced, everything holds where it is";
        }
        // Both switches are cleared, whichever this round set. At most 6,000 of the clip's 22,050
        // frames are rendered in all, so silence at the end cannot come from the clip running out.
        mixer.SetMuted(false);
        mixer.SetSilenced(false);
        EXPECT_GT(Peak(Render(mixer, 2000)), 0.05f) << "heard again";
    }
}

TEST(MixerTest, MusicLayersMakeItFullerAndATrackCrossFades)
{
    // Tones of different pitch add up in power and do not cancel, so each further layer must raise
    // the root mean square.
    MusicTrack track{"t", {Tone(110.0f, 22050, 0.2f), Tone(330.0f, 22050, 0.2f), Tone(660.0f, 22050, 0.2f)}};
    std::vector<float> rms;
    for (int layers = 1; layers <= 3; ++layers) {
        Mixer mixer;
        mixer.StartMusic(track, layers, 0.0f);
        rms.push_back(Rms(Render(mixer, 8000)));
    }
    EXPECT_LT(rms[0], rms[1]);
    EXPECT_LT(rms[1], rms[2]);

    MusicTrack other{"o", {Tone(220.0f, 22050, 0.2f)}};
    Mixer mixer;
    mixer.StartMusic(track, 1, 0.0f);
    mixer.StartMusic(other, 1, 0.5f);
    // The new track is reported at once, before any of the half-second fade has been rendered.
    EXPECT_EQ(mixer.Music(), &other);
    Render(mixer, Mixer::SAMPLE_RATE); // past the fade
    EXPECT_GT(Peak(Render(mixer, 1000)), 0.05f);
    mixer.StopMusic(0.1f);
    // A fifth of a second is 4,410 frames, twice the length of the 0.1 second fade.
    Render(mixer, Mixer::SAMPLE_RATE / 5);
    EXPECT_EQ(Peak(Render(mixer, 1000)), 0.0f);
    EXPECT_EQ(mixer.Music(), nullptr);
}

// Every kind of moment the game gives a sound has one of its own in the authored set.
TEST(MixerTest, EachEventKindHasItsOwnSound)
{
    AssetDatabase assets(TIDEWELL_ASSETS_DIR);
    SoundBank bank(assets);
    const char* kinds[] = {
        "boomerang.throw", "boomerang.hit", "boomerang.catch", "hit.mob", "hit.player", "hit.tower", "hit.essential",
        "mob.attack.CloseCombatMob", "mob.attack.RangeCombatMob", "mob.attack.KamikazeMob", "mob.death.CloseCombatMob",
        "mob.death.RangeCombatMob", "mob.death.KamikazeMob", "tower.strike.CrossbowTower", "tower.strike.AxeTower",
        "tower.strike.SawTower", "tower.strike.SpikeTower", "tower.strike.SwampTower", "tower.strike.TeslaTower",
        "tower.strike.TrapTower", "tower.strike.DummyTower", "tower.place", "tower.fall", "pickup.Gem", "pickup.Coin",
        "pickup.Health", "pot.break", "portal.open", "portal.enter", "countdown.tick", "stage.won", "stage.lost",
        "ui.tap", "ui.purchase", "ui.denied"};
    // Holds whole rendered buffers, so two kinds clash only if each sample is equal. The same clip
    // at another gain counts as a different sound.
    std::set<std::vector<float>> heard;
    for (const char* kind : kinds) {
        const SoundBank::Sound* sound = bank.Find(kind);
        ASSERT_NE(sound, nullptr) << kind;
        Mixer mixer;
        mixer.Play(*sound->Clip, sound->Params);
        // Only the first tenth of a second is compared, so two sounds that open alike and differ
        // later would count as one.
        const std::vector<float> out = Render(mixer, Mixer::SAMPLE_RATE / 10);
        EXPECT_GT(Peak(out), 0.01f) << kind << " is silent";
        EXPECT_TRUE(heard.insert(out).second) << kind << " sounds like another kind";
    }
    for (const char* track : {"hub", "stage", "arena"}) {
        const MusicTrack* music = bank.FindMusic(track);
        ASSERT_NE(music, nullptr) << track;
        const double seconds = static_cast<double>(music->Frames()) / Mixer::SAMPLE_RATE;
        EXPECT_GE(seconds, 30.0) << track;
        EXPECT_LE(seconds, 90.0) << track;
        EXPECT_GE(music->Layers.size(), 2u) << track;
    }
}
