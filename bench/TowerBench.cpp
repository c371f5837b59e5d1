// Tower queries and idle towers: the closest mob among 40 in range, found by the tower's
// own single pass over its query buffer against a plain approach (a fresh list of every mob
// in range, sorted by distance); and the per-step cost of 200 idle towers of every kind
// (no mob in range). Operator new is counted here: an idle tower's step and the tower's
// mob queries must not allocate. `--verify-only` checks both answers agree and nothing is
// allocated, and exits 1 otherwise.

#include "bench/AllocationCount.h"
#include "bench/CheckedMain.h"
#include "engine/physics/Physics.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/world/TowerBase.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* KINDS[] = {"Axe", "Crossbow", "Saw", "Spike", "Swamp", "Tesla", "Trap", "Dummy"};
constexpr int IDLE_TOWERS = 200;
constexpr int CROWD = 40;

// One scene for every measurement: a tower in a crowd of mobs and, far from any mob, 200
// towers of the eight kinds made from their templates.
struct World {
    testing_support::GameTestRuntime Runtime;
    game::TowerBase* Crowded = nullptr;
    std::vector<game::TowerBase*> Idle;

    World()
    {
        engine::AssetDatabase& assets = Runtime.Runtime().Assets();
        const engine::GameObject& mob = assets.LoadTemplate("templates/mobs/Grunt.json");
        // 40 mobs within 3 of the origin at several heights and distinct distances (the closest
        // is not the first made), and a ring of 200 just outside.
        for (int i = 0; i < CROWD; ++i) {
            const float a = static_cast<float>(i) * 0.61f, r = 2.9f - 0.065f * static_cast<float>(i);
            engine::Instantiate(mob, {r * std::cos(a), 1.2f + 0.1f * static_cast<float>(i % 3), r * std::sin(a)}, {});
        }
        for (int i = 0; i < 200; ++i) {
            const float a = static_cast<float>(i) * 0.0314f;
            engine::Instantiate(mob, {4.5f * std::cos(a), 1.2f, 4.5f * std::sin(a)}, {});
        }
        Crowded = Place(assets, "Tesla", {0.0f, 1.0f, 0.0f});
        testing_support::SetField(*Crowded, "_attackRange", 3.0f);
        for (int i = 0; i < IDLE_TOWERS; ++i)
            Idle.push_back(Place(assets, KINDS[i % 8], {100.0f + static_cast<float>(i % 20) * 2.0f, 1.0f,
                                                         100.0f + static_cast<float>(i / 20) * 2.0f}));
        Runtime.Frames(2); // wake everything and run the first steps (first health bar shows)
    }

    static game::TowerBase* Place(engine::AssetDatabase& assets, const std::string& kind, const engine::Vec3& at)
    {
        const engine::GameObject& original = assets.LoadTemplate("templates/towers/" + kind + ".json");
        return engine::Instantiate(original, at, {}).GetComponent<game::TowerBase>();
    }

    // The plain way: every mob in range into a new list, sorted by distance, the first taken.
    game::MobHealthHandler* PlainClosest() const
    {
        const engine::Vec3 at = Crowded->GetTransform().Position();
        std::vector<engine::Collider*> found(1024);
        found.resize(static_cast<size_t>(engine::Physics::OverlapSphere(at, Crowded->AttackRange(), found.data(), 1024,
                                                                         Crowded->MobMask())));
        std::vector<std::pair<float, game::MobHealthHandler*>> byDistance;
        for (engine::Collider* c : found)
            byDistance.emplace_back(engine::Vec3::Distance(at, c->GetTransform().Position()),
                                    c->GetComponent<game::MobHealthHandler>());
        std::stable_sort(byDistance.begin(), byDistance.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        return byDistance.empty() ? nullptr : byDistance.front().second;
    }

    void IdleStep() const
    {
        for (game::TowerBase* tower : Idle) tower->FixedUpdate();
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

bool Verify()
{
    World& w = TheWorld();
    bool ok = true;
    const size_t inRange = w.Crowded->GetMobsAround().size();
    game::MobHealthHandler* mine = w.Crowded->GetClosestMob();
    if (inRange != CROWD || !mine || mine != w.PlainClosest()) {
        std::fprintf(stderr, "closest mob: %zu mobs in range, the two answers %s\n", inRange,
                     mine && mine == w.PlainClosest() ? "agree" : "differ");
        ok = false;
    }
    w.IdleStep(); // any first-time set-up of the step happens here
    const size_t idle = bench::AllocationsOf([&] { w.IdleStep(); }, 100);
    const size_t closest = bench::AllocationsOf([&] { benchmark::DoNotOptimize(w.Crowded->GetClosestMob()); }, 100);
    const size_t around = bench::AllocationsOf([&] { benchmark::DoNotOptimize(w.Crowded->GetMobsAround()); }, 100);
    std::printf("allocations: %zu in 100 steps of %d idle towers, %zu in 100 GetClosestMob, %zu in 100 GetMobsAround "
                "(%d mobs in range)\n",
                idle, IDLE_TOWERS, closest, around, CROWD);
    if (idle || closest || around) ok = false;
    return ok;
}

void BM_ClosestMob(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) benchmark::DoNotOptimize(w.Crowded->GetClosestMob());
}

void BM_ClosestMobPlain(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) benchmark::DoNotOptimize(w.PlainClosest());
}

void BM_IdleTowersStep(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.IdleStep();
    state.SetLabel(std::to_string(IDLE_TOWERS) + " towers per step");
}

BENCHMARK(BM_ClosestMob);
BENCHMARK(BM_ClosestMobPlain);
BENCHMARK(BM_IdleTowersStep);

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
