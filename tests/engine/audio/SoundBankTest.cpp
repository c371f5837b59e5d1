/*
 * Writes small WAV files and a bank description into a temporary directory, loads them through the
 * asset database, and checks both what a good bank returns and the message a bad one gives. The
 * bank's JSON file is overwritten for each case, while the WAV files are written once and shared.
 * Faults in sounds appear when the bank is built, but layers of unequal length only when the track
 * is asked for.
 */
#include "engine/audio/SoundBank.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "tests/support/LoadErrorOf.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace engine;

namespace {

// A WAV file of 16-bit PCM samples.
std::string Wav(int channels, int rate, const std::vector<int16_t>& samples)
{
    std::string out;
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    const auto put = [&out](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    const auto data = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the format chunk
    // and 8 for the data chunk's header make 36.
    put(36 + data, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(static_cast<uint32_t>(channels), 2);
    put(static_cast<uint32_t>(rate), 4);
    // Bytes per second, then below it bytes per frame, both with 2 bytes to a sample.
    put(static_cast<uint32_t>(rate * channels * 2), 4);
    put(static_cast<uint32_t>(channels * 2), 2);
    put(16, 2);
    out += "data";
    put(data, 4);
    for (const int16_t s : samples) put(static_cast<uint16_t>(s), 2);
    return out;
}

} // namespace

TEST(SoundBankTest, ReadsSoundsAndMusicAndTellsWhereAFileIsWrong)
{
    testing_support::TempDir dir;
    dir.Write("sounds/a.wav", Wav(1, Mixer::SAMPLE_RATE, {1, 2, 3, 4}));
    dir.Write("sounds/long.wav", Wav(1, Mixer::SAMPLE_RATE, {1, 2, 3, 4, 5}));
    dir.Write("sounds/stereo.wav", Wav(2, Mixer::SAMPLE_RATE, {1, 2, 3, 4}));
    dir.Write("sounds/slow.wav", Wav(1, 11025, {1, 2}));
    // The whole file is 44 bytes of headers and 8 of samples. Cut to 50, it keeps 6 of the 8 bytes
    // its data chunk still announces.
    dir.Write("sounds/cut.wav", Wav(1, Mixer::SAMPLE_RATE, {1, 2, 3, 4}).substr(0, 50));
    // Builds a bank and drops it at once: only an error thrown by the constructor matters.
    const auto bank = [&](const std::string& json) {
        dir.Write(SoundBank::FILE, json);
        AssetDatabase assets(dir.Path());
        const SoundBank loaded(assets);
    };

    {
        dir.Write(SoundBank::FILE, R"({"voices": 8, "sounds": {"hit": {"file": "sounds/a.wav", "gain": 0.5, "priority": 3}},
                                       "music": {"m": {"layers": ["sounds/a.wav", "sounds/a.wav"]}}})");
        AssetDatabase assets(dir.Path());
        SoundBank loaded(assets);
        EXPECT_EQ(loaded.VoiceCap(), 8);
        ASSERT_NE(loaded.Find("hit"), nullptr);
        EXPECT_EQ(loaded.Find("hit")->Clip->Frames(), 4);
        EXPECT_EQ(loaded.Find("hit")->Params.Priority, 3);
        // An unknown name gives null and does not throw.
        EXPECT_EQ(loaded.Find("miss"), nullptr);
        ASSERT_NE(loaded.FindMusic("m"), nullptr);
        EXPECT_EQ(loaded.FindMusic("m")->Layers.size(), 2u);
    }

    const struct {
        const char* Json;
        const char* Error;
    } cases[] = {
        {R"({"sound": {}})", "/sound: unknown field"},
        {R"({"sounds": {"hit": {"file": "sounds/a.wav", "loud": 1}}})", "/sounds/hit/loud: unknown field"},
        {R"({"sounds": {"hit": {"gain": 1}}})", "/sounds/hit/file: expected the sound's file"},
        {R"({"sounds": {"hit": {"file": "sounds/a.wav", "gain": "x"}}})", "/sounds/hit/gain: expected a number"},
        {R"({"sounds": {"hit": {"file": "sounds/stereo.wav"}}})", "/sounds/hit/file: sounds/stereo.wav: not mono"},
        {R"({"sounds": {"hit": {"file": "sounds/slow.wav"}}})", "/sounds/hit/file: sounds/slow.wav: not at 22050 Hz"},
        {R"({"sounds": {"hit": {"file": "sounds/cut.wav"}}})", "sounds/cut.wav: chunk 'data' runs past the end"},
        {R"({"music": {"m": {"layers": []}}})", "/music/m/layers: expected 1 to 4 layer files"},
    };
    // The expected text is searched for within the message, so a case need not spell out what
    // stands before it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        EXPECT_NE(testing_support::LoadErrorOf([&] { bank(c.Json); }).find(c.Error), std::string::npos);
    }

    dir.Write(SoundBank::FILE, R"({"music": {"m": {"layers": ["sounds/a.wav", "sounds/long.wav"]}}})");
    AssetDatabase assets(dir.Path());
    // Built outside LoadErrorOf, so this must succeed although the layers hold 4 and 5 frames. The
    // error comes from FindMusic and names the second layer by its index, 1.
    SoundBank uneven(assets);
    EXPECT_NE(testing_support::LoadErrorOf([&] { uneven.FindMusic("m"); }).find("/music/m/layers/1: layers differ in length"),
              std::string::npos);
}
