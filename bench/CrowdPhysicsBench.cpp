// The physics step (every FixedUpdate, then the physics world's step: what `--stats` calls the
// physics step) with a crowd out on the 48 x 48 stress map: `StressScene` as it is (1,000
// mobs), and the same scene with five times each of its spawners' waves (5,000 mobs; a map
// that size would be beyond what a shipped map may hold). Each crowd runs until its spawners
// have sent everything, then one iteration is one fixed step of a frame of 20 ms, the mobs
// walking and fighting as in play. `--verify-only` checks that each crowd is out and alive,
// and exits 1 otherwise.

#include "bench/CheckedMain.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobBase.h"
#include "game/mobs/MobCreator.h"
#include "tests/support/GameTestRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr float STEP_SECONDS = 0.02f; // one fixed step per frame
// The spawners' last waves leave by 34 s of game time; a little more sees them all out.
constexpr int WARM_UP_STEPS = 40 * 50;

struct Crowd {
    testing_support::GameTestRuntime Runtime;
    size_t Mobs = 0;

    explicit Crowd(int times)
    {
        Runtime.Runtime().Scenes().LoadSceneNow("StressScene");
        // The level is built by now; its spawners start on the first frame.
        std::vector<game::MobCreator*> spawners;
        Runtime.Active().FindObjectsOfType<game::MobCreator>(spawners);
        for (game::MobCreator* spawner : spawners) {
            std::vector<game::WaveData> waves = spawner->Waves();
            for (game::WaveData& wave : waves) wave.CountMobs *= times;
            spawner->SetWaves(std::move(waves));
        }
        Runtime.Frames(WARM_UP_STEPS, STEP_SECONDS);
        Mobs = CountMobs();
        Runtime.Runtime().Loop().SetRecording(true);
    }

    size_t CountMobs()
    {
        std::vector<game::MobBase*> mobs;
        Runtime.Active().FindObjectsOfType<game::MobBase>(mobs);
        return mobs.size();
    }
};

// One crowd at a time (the runtime is the process's one), let go before main returns, while
// everything its scene refers to is still there.
std::unique_ptr<Crowd> world;
int loaded = 0;

// StressScene with `times` as many mobs in each wave.
Crowd& World(int times)
{
    if (loaded != times) {
        world.reset();
        world = std::make_unique<Crowd>(times);
        loaded = times;
    }
    return *world;
}

void PhysicsStep(benchmark::State& state, int times)
{
    Crowd& crowd = World(times);
    const std::vector<double>& steps = crowd.Runtime.Runtime().Loop().FixedStepDurations();
    for (auto _ : state) {
        crowd.Runtime.Frames(1, STEP_SECONDS);
        state.SetIterationTime(steps.empty() ? 0.0 : steps.back());
    }
    // The median as well: a step now and then pays for a tree's rebalancing or a wave's arrival.
    std::vector<double> last(steps.end() - static_cast<std::ptrdiff_t>(std::min<size_t>(steps.size(), state.iterations())), steps.end());
    std::nth_element(last.begin(), last.begin() + static_cast<std::ptrdiff_t>(last.size() / 2), last.end());
    state.counters["median_ms"] = last.empty() ? 0.0 : last[last.size() / 2] * 1000.0;
    state.counters["mobs"] = static_cast<double>(crowd.CountMobs());
}
BENCHMARK_CAPTURE(PhysicsStep, Mobs1000, 1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK_CAPTURE(PhysicsStep, Mobs5000, 5)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

bool Verify()
{
    bool ok = true;
    for (const auto& [times, least] : {std::pair{1, size_t{950}}, std::pair{5, size_t{4750}}}) {
        const size_t mobs = World(times).Mobs;
        std::printf("StressScene, waves times %d: %zu mobs out after %d steps (at least %zu wanted)\n", times, mobs,
                    WARM_UP_STEPS, least);
        ok = ok && mobs >= least;
    }
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    const int status = bench::CheckedMain(argc, argv, Verify);
    world.reset();
    return status;
}
