// One frame's update dispatch over a scene shaped like the stress scene: 1,000 mobs of 21
// objects each (a body with its logic and data blocks, a model of mesh parts, a shadow, a
// ground checker, a status bar of sprites, two effects), 28 components per mob of which
// three have per-step or per-frame work. The scene's phase lists call only those; the full walk
// it replaced called every component in every phase (the same checks, each method called
// through the same pointer), measured here on the same tree. Also the cost of rebuilding the
// lists after a change to the tree, against that of the full walk's one list. `--verify-only` checks that both walks reach the same
// components and that frames of an unchanged tree allocate nothing, and exits 1 otherwise.

#include "bench/AllocationCount.h"
#include "bench/CheckedMain.h"
#include "bench/StressMobShape.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Transform;

constexpr int MOBS = 1000;

size_t g_calls = 0;

// Stand-ins for the mob's logic (per step), its animation (per frame) and its data blocks
// (the body, collider, health, effects): the work they do is not what is measured.
class StepLogic final : public Component {
    TW_COMPONENT(StepLogic)
public:
    void FixedUpdate() override { ++g_calls; }
};
TW_REGISTER_COMPONENT(StepLogic)

class FrameLogic final : public Component {
    TW_COMPONENT(FrameLogic)
public:
    void Update() override { ++g_calls; }
};
TW_REGISTER_COMPONENT(FrameLogic)

class DataBlock final : public Component {
    TW_COMPONENT(DataBlock)
};
TW_REGISTER_COMPONENT(DataBlock)

void AddMob(engine::Scene& scene) { bench::AddStressShapedMob<StepLogic, FrameLogic, DataBlock>(scene); }

void Collect(const GameObject& object, std::vector<Component*>& out)
{
    for (const auto& c : object.Components()) {
        if (c.get() != &object.GetTransform()) out.push_back(c.get());
    }
    for (const Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), out);
}

struct World {
    testing_support::TestRuntime Runtime;
    engine::Scene& Scene = Runtime.Scene();
    // Every component but the transforms, in tree order: what each phase used to walk.
    std::vector<Component*> Every;

    World()
    {
        for (int i = 0; i < MOBS; ++i) AddMob(Scene);
        Runtime.Frames(2, 0.02f); // every Start, the lists built
        RebuildFullList();
    }

    void PhaseLists()
    {
        Scene.RunFixedUpdate();
        Scene.RunUpdate();
        Scene.RunLateUpdate();
    }

    void FullWalk() const
    {
        for (void (Component::*phase)() : {&Component::FixedUpdate, &Component::Update, &Component::LateUpdate}) {
            for (Component* c : Every) {
                if (c->HasStarted() && c->IsActiveAndEnabled() && !c->IsDestroyRequested() &&
                    !c->GetGameObject().IsDestroyRequested())
                    (c->*phase)();
            }
        }
    }

    // The next phase finds the tree changed and lists it again.
    void Rebuild()
    {
        Scene.StructureChanged();
        benchmark::DoNotOptimize(Scene.UpdatePhaseLengths());
    }

    // The one list of every component the full walk kept.
    void RebuildFullList()
    {
        Every.clear();
        for (const GameObject* root : Scene.Roots()) Collect(*root, Every);
        benchmark::DoNotOptimize(Every.data());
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
    g_calls = 0;
    w.PhaseLists();
    const size_t listCalls = g_calls;
    g_calls = 0;
    w.FullWalk();
    if (listCalls != g_calls || listCalls != 3u * MOBS) {
        std::fprintf(stderr, "calls in one frame: %zu through the phase lists, %zu through the full walk, %d expected\n",
                     listCalls, g_calls, 3 * MOBS);
        ok = false;
    }
    const engine::Scene::PhaseLengths lengths = w.Scene.UpdatePhaseLengths();
    const size_t frames = bench::AllocationsOf([&] { w.Runtime.Frames(1, 0.02f); }, 100);
    std::printf("%zu objects, %zu components; the phases walk %zu, %zu and %zu of them; %zu allocations in 100 "
                "frames of an unchanged tree\n",
                w.Scene.ObjectCount(), w.Every.size(), lengths.FixedUpdate, lengths.Update, lengths.LateUpdate, frames);
    if (frames != 0) ok = false;
    return ok;
}

void BM_FramePhaseLists(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.PhaseLists();
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

void BM_FrameFullWalk(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.FullWalk();
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

void BM_ListsRebuild(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.Rebuild();
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

void BM_FullListRebuild(benchmark::State& state)
{
    World& w = TheWorld();
    for (auto _ : state) w.RebuildFullList();
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

BENCHMARK(BM_FramePhaseLists)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameFullWalk)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ListsRebuild)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullListRebuild)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
