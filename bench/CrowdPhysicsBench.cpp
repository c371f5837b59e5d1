// The physics step (every FixedUpdate, then the physics world's step: what `--stats` calls the
// physics step) with a crowd out on the 48 x 48 stress map: `StressScene` (1,000 mobs) and
// `CrowdStressScene` (the same map with five times the mobs, 5,000). Each scene runs until its
// spawners have sent everything, then one iteration is one fixed step of a frame of 20 ms,
// the mobs walking and fighting as in play. `--verify-only` checks that each crowd is out and
// alive, and exits 1 otherwise.

#include "bench/CheckedMain.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobBase.h"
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

    explicit Crowd(const char* scene)
    {
        Runtime.Runtime().Scenes().LoadSceneNow(scene);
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
const char* loaded = nullptr;

Crowd& World(const char* scene)
{
    if (loaded != scene) {
        world.reset();
        world = std::make_unique<Crowd>(scene);
        loaded = scene;
    }
    return *world;
}

void PhysicsStep(benchmark::State& state, const char* scene)
{
    Crowd& crowd = World(scene);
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
BENCHMARK_CAPTURE(PhysicsStep, Mobs1000, "StressScene")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);
BENCHMARK_CAPTURE(PhysicsStep, Mobs5000, "CrowdStressScene")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(500);

bool Verify()
{
    bool ok = true;
    for (const auto& [scene, least] : {std::pair{"StressScene", size_t{950}}, std::pair{"CrowdStressScene", size_t{4750}}}) {
        const size_t mobs = World(scene).Mobs;
        std::printf("%s: %zu mobs out after %d steps (at least %zu wanted)\n", scene, mobs, WARM_UP_STEPS, least);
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
