// The game's effects in steady play: every frame each tower kind strikes, a mob is hit and a gem
// appears, each effect a copy from the effect pools of templates/Pools.json, so the pools run
// dry and fill again over and over. Operator new is counted: once every copy has been out
// and back, a frame of effects must not allocate. `--verify-only` checks that and that the
// copies all come back, and exits 1 otherwise.

#include "bench/AllocationCount.h"
#include "bench/CheckedMain.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/SceneManager.h"
#include "game/mobs/MobHealthHandler.h"
#include "game/util/EffectPool.h"
#include "game/world/BonusObject.h"
#include "game/world/TowerBase.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr const char* KINDS[] = {"Axe", "Crossbow", "Saw", "Spike", "Swamp", "Tesla", "Trap"};
constexpr const char* CUES[] = {"strike.AxeTower", "strike.CrossbowTower", "strike.SawTower", "strike.SpikeTower",
                                "strike.SwampTower", "strike.TeslaTower", "strike.TrapTower", "hit.mob", "appear.Gem"};

struct World {
    testing_support::GameTestRuntime Runtime;
    // Held by handle: a mob with no ground under it falls out of the level in a long run.
    std::vector<engine::Ref<game::TowerBase>> Towers;
    engine::Ref<game::MobHealthHandler> Mob;
    engine::Ref<game::BonusObject> Gem;

    World()
    {
        engine::AssetDatabase& assets = Runtime.Runtime().Assets();
        engine::Instantiate(assets.LoadTemplate("templates/Pools.json"));
        for (int i = 0; i < 7; ++i) {
            const engine::GameObject& tower = assets.LoadTemplate(std::string("templates/towers/") + KINDS[i] + ".json");
            Towers.emplace_back(engine::Instantiate(tower, {static_cast<float>(i) * 2.0f, 1.0f, 0.0f}, {})
                                    .GetComponent<game::TowerBase>());
            testing_support::SetField(*Towers.back(), "_noDegradeHealth", true);
        }
        Mob = engine::Instantiate(assets.LoadTemplate("templates/mobs/Grunt.json"), {0.0f, 1.0f, 6.0f}, {})
                  .GetComponent<game::MobHealthHandler>();
        Gem = engine::Instantiate(assets.LoadTemplate("templates/pickups/Gem.json"), {4.0f, 0.5f, 6.0f}, {})
                  .GetComponent<game::BonusObject>();
        // The gem stays for the whole run: only its appearance is played again.
        testing_support::SetField(*Gem, "_lifeTime", 1e9f);
        Runtime.Frames(2); // the pools fill before their first frame
    }

    // One frame of a busy fight: every announcement the effects follow, then the frame.
    void Frame()
    {
        for (const engine::Ref<game::TowerBase>& tower : Towers) {
            if (tower) game::TowerBase::OnAnyStrike.Invoke(*tower);
        }
        if (Mob) game::HealthHandler::OnAnyDamage.Invoke(*Mob, 1.0f, true);
        if (Gem) game::BonusObject::OnAnyAppear.Invoke(*Gem);
        Runtime.Frames(1);
    }
};

World& TheWorld()
{
    static World world;
    return world;
}

bool AllBack()
{
    bool ok = true;
    for (const char* cue : CUES) {
        const game::EffectPool* pool = game::EffectPool::Find(cue);
        if (!pool) {
            std::fprintf(stderr, "no pool for %s\n", cue);
            ok = false;
        } else if (pool->Available() != static_cast<size_t>(pool->Count())) {
            std::fprintf(stderr, "%s: %zu of its copies back\n", cue, pool->Available());
            ok = false;
        }
    }
    return ok;
}

bool Verify()
{
    World& w = TheWorld();
    // Every copy goes out and comes back a few times first: its particles' storage and the
    // frame's lists of what is switched on reach their size.
    for (int i = 0; i < 240; ++i) w.Frame();
    const size_t allocations = bench::AllocationsOf([&] { w.Frame(); }, 300);
    std::printf("allocations: %zu in 300 frames of 7 strikes, a hit and a gem's appearance each\n", allocations);
    w.Runtime.Frames(120); // nothing more is played: every effect ends
    bool ok = allocations == 0;
    if (!AllBack()) ok = false;
    return ok;
}

void BM_EffectFrame(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.Frame();
    state.SetLabel("7 strikes, a hit and an appearance per frame");
}

BENCHMARK(BM_EffectFrame);

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
