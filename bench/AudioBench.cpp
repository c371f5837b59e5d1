// The sound's cost in one game frame (1/60 s), side by side: the frame's mix with sound off
// (nothing is mixed) and with the busiest sound the game makes (the stage music with all its
// layers and every voice busy with authored effects, restarted as they end). The goal is at
// most 0.3 ms a frame. `--verify-only` checks that mixing frames of steady play allocates
// nothing and never leaves the limiter's ceiling, and exits 1 otherwise.

#include "bench/AllocationCount.h"
#include "bench/CheckedMain.h"
#include "engine/audio/AudioService.h"
#include "engine/content/AssetDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float FRAME_SECONDS = 1.0f / 60.0f;

struct Busy {
    engine::AssetDatabase Assets{TIDEWELL_ASSETS_DIR};
    engine::AudioService Audio{Assets};
    size_t Next = 0;

    explicit Busy(bool sound)
    {
        Audio.SetOfflineRender(sound);
        Audio.StartMusic("stage", 3, 0.0f);
        Fill();
    }
    // Every voice busy: effects started round the bank until the cap is reached.
    void Fill()
    {
        const auto& sounds = Audio.Bank().Sounds();
        while (Audio.GetMixer().ActiveVoices() < Audio.GetMixer().VoiceCap()) {
            const auto& sound = sounds[Next++ % sounds.size()];
            Audio.GetMixer().Play(*sound.Clip, {sound.Params.Gain, 0.0f, 0, 64});
        }
    }
    void Frame()
    {
        Fill();
        Audio.Update(FRAME_SECONDS);
    }
};

void BM_Frame(benchmark::State& state)
{
    Busy busy(state.range(0) != 0);
    for (auto _ : state) {
        busy.Frame();
        benchmark::DoNotOptimize(busy.Audio.LastFrame().data());
    }
}
BENCHMARK(BM_Frame)->ArgName("sound")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

bool Verify()
{
    Busy busy(true);
    busy.Frame(); // the first frame reserves nothing new, but warm up anyway
    float peak = 0.0f;
    const size_t allocations = bench::AllocationsOf(
        [&] {
            busy.Audio.Update(FRAME_SECONDS);
            for (const float s : busy.Audio.LastFrame()) peak = std::max(peak, std::fabs(s));
        },
        600);
    if (allocations != 0) std::fprintf(stderr, "audio bench: %zu allocations in 600 frames of mixing\n", allocations);
    if (peak > engine::Mixer::CEILING + 1e-6f) std::fprintf(stderr, "audio bench: peak %f past the ceiling\n", peak);
    return allocations == 0 && peak <= engine::Mixer::CEILING + 1e-6f;
}

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
