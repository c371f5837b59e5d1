// The lookups of what a scene holds one of, in the stress scene after 30 seconds of play (some
// 20,000 objects): the main camera, asked by every health bar's billboard every frame, and
// the level's path search, which every released mob looked for by a walk of the scene. Each
// against the walk it replaced. `--verify-only` checks that each lookup gives what the walk
// finds, and exits 1 otherwise.

#include "bench/CheckedMain.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "game/map/PathCreator.h"
#include "tests/support/GameTestRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int FRAMES = 30 * 60;

struct Stress {
    testing_support::GameTestRuntime Runtime;

    Stress()
    {
        Runtime.Runtime().Scenes().LoadSceneNow("StressScene");
        Runtime.Frames(FRAMES);
    }
};

Stress& World()
{
    static const std::unique_ptr<Stress> world = std::make_unique<Stress>();
    return *world;
}

// The main camera as a walk of the scene finds it: the first active camera tagged main.
engine::Camera* WalkForMainCamera()
{
    static std::vector<engine::Camera*> cameras;
    cameras.clear();
    engine::ActiveScene().FindObjectsOfType<engine::Camera>(cameras);
    for (engine::Camera* c : cameras) {
        if (c->IsActiveAndEnabled() && c->GetGameObject().CompareTag("MainCamera")) return c;
    }
    return nullptr;
}

void MainCameraByWalk(benchmark::State& state)
{
    World();
    for (auto _ : state) benchmark::DoNotOptimize(WalkForMainCamera());
}
BENCHMARK(MainCameraByWalk);

void MainCamera(benchmark::State& state)
{
    World();
    for (auto _ : state) benchmark::DoNotOptimize(engine::Camera::Main());
}
BENCHMARK(MainCamera);

void PathCreatorByWalk(benchmark::State& state)
{
    World();
    for (auto _ : state) benchmark::DoNotOptimize(engine::FindObjectOfType<game::PathCreator>());
}
BENCHMARK(PathCreatorByWalk);

void PathCreatorKept(benchmark::State& state)
{
    World();
    engine::Ref<game::PathCreator> kept;
    for (auto _ : state) benchmark::DoNotOptimize(engine::FindObjectOfTypeCached(kept));
}
BENCHMARK(PathCreatorKept);

bool Verify()
{
    World();
    engine::Ref<game::PathCreator> kept;
    const bool camera = engine::Camera::Main() && engine::Camera::Main() == WalkForMainCamera();
    const bool path = engine::FindObjectOfType<game::PathCreator>() &&
                      engine::FindObjectOfTypeCached(kept) == engine::FindObjectOfType<game::PathCreator>() &&
                      engine::FindObjectOfTypeCached(kept) == engine::FindObjectOfType<game::PathCreator>();
    std::printf("%zu objects; the main camera %s, the path search %s\n", engine::ActiveScene().ObjectCount(),
                camera ? "matches" : "DIFFERS", path ? "matches" : "DIFFERS");
    return camera && path;
}

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
