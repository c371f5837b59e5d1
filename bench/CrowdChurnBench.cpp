// A crowd that changes every frame: 1,000 mobs shaped like the stress scene's (21 objects, 28
// components, three with per-step or per-frame work), of which a few die and as many are made
// each frame, while pooled effects are taken onto mobs and given back. One frame's phases and
// its destruction, with the phase lists following those changes, against the same frame when
// every change makes the lists be built again from the whole tree. `--verify-only` runs churning
// frames with the lists checked against the tree's after every change and exits 1 when they differ.

#include "bench/CheckedMain.h"
#include "bench/StressMobShape.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Component;
using engine::GameObject;
using engine::Ref;

constexpr int MOBS = 1000;
constexpr int EFFECTS = 64;

class ChurnStep final : public Component {
    TW_COMPONENT(ChurnStep)
public:
    void FixedUpdate() override { benchmark::DoNotOptimize(this); }
};
TW_REGISTER_COMPONENT(ChurnStep)

class ChurnFrame final : public Component {
    TW_COMPONENT(ChurnFrame)
public:
    void Update() override { benchmark::DoNotOptimize(this); }
};
TW_REGISTER_COMPONENT(ChurnFrame)

class ChurnData final : public Component {
    TW_COMPONENT(ChurnData)
};
TW_REGISTER_COMPONENT(ChurnData)

GameObject& AddMob(engine::Scene& scene) { return bench::AddStressShapedMob<ChurnStep, ChurnFrame, ChurnData>(scene); }

struct Crowd {
    testing_support::TestRuntime Runtime;
    engine::Scene& Scene = Runtime.Scene();
    std::deque<Ref<GameObject>> Mobs;
    std::vector<Ref<GameObject>> Effects;
    Ref<GameObject> Pool;
    int Turn = 0;

    Crowd()
    {
        Pool = &Scene.CreateObject("EffectPool");
        for (int i = 0; i < EFFECTS; ++i) {
            GameObject& fx = bench::ChildOf(*Pool, "Hit");
            fx.AddComponent<ChurnFrame>();
            fx.AddComponent<engine::SpriteRenderer>();
            Effects.emplace_back(&fx);
        }
        for (int i = 0; i < MOBS; ++i) Mobs.emplace_back(&AddMob(Scene));
        Runtime.Frames(2, 0.02f); // every Start, the lists built
    }

    // `count` of the oldest mobs die and as many new ones come; as many effects go onto
    // mobs and as many go back to the pool.
    void Change(int count)
    {
        for (int i = 0; i < count; ++i) {
            Scene.Destroy(*Mobs.front());
            Mobs.pop_front();
            Mobs.emplace_back(&AddMob(Scene));
            GameObject& taken = *Effects[static_cast<size_t>(Turn) % EFFECTS];
            // A mob that outlives the effect's stay: the oldest die first.
            const size_t young = static_cast<size_t>(EFFECTS) + static_cast<size_t>(Turn) * 7919 % (MOBS - EFFECTS);
            GameObject& mob = *Mobs[young];
            taken.GetTransform().SetParent(&mob.GetTransform(), false);
            GameObject& given = *Effects[static_cast<size_t>(Turn + EFFECTS / 2) % EFFECTS];
            given.GetTransform().SetParent(&Pool->GetTransform(), false);
            ++Turn;
        }
    }

    void Frame() { Runtime.Frames(1, 0.02f); }
};

Crowd& TheCrowd()
{
    static Crowd crowd;
    return crowd;
}

bool Verify()
{
    Crowd& crowd = TheCrowd();
    crowd.Scene.SetCheckPhaseLists(true);
    try {
        for (int frame = 0; frame < 50; ++frame) {
            crowd.Change(1 + frame % 6);
            crowd.Scene.UpdatePhaseLengths();
            crowd.Frame();
        }
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
    crowd.Scene.SetCheckPhaseLists(false);
    const engine::Scene::PhaseLengths lengths = crowd.Scene.UpdatePhaseLengths();
    std::printf("%zu objects; the phases walk %zu, %zu and %zu components; 50 churning frames matched the tree\n",
                crowd.Scene.ObjectCount(), lengths.FixedUpdate, lengths.Update, lengths.LateUpdate);
    return lengths.FixedUpdate == MOBS && lengths.Update == 2u * MOBS + EFFECTS;
}

// `state.range(0)` mobs die and are made per frame; the lists follow the changes.
void BM_ChurnFrameFollowed(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    for (auto _ : state) {
        crowd.Change(static_cast<int>(state.range(0)));
        crowd.Frame();
    }
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

// The same frame when the changes make the lists be built from the whole tree.
void BM_ChurnFrameRebuilt(benchmark::State& state)
{
    Crowd& crowd = TheCrowd();
    for (auto _ : state) {
        crowd.Change(static_cast<int>(state.range(0)));
        crowd.Scene.StructureChanged();
        crowd.Frame();
    }
    state.SetLabel(std::to_string(MOBS) + " mobs");
}

BENCHMARK(BM_ChurnFrameFollowed)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ChurnFrameRebuilt)->Arg(1)->Arg(4)->Arg(16)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
