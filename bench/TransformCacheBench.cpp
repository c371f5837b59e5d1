// World placements read from a crowd of mob-shaped trees (a root with a body, a head and two
// limbs of two joints each), as drawing and the game read them every frame: with the kept
// values, and worked out up the chain on every read as before. `--verify-only` checks that
// both give the same matrices after moving the roots.

#include "bench/CheckedMain.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "tests/support/TestRuntime.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int MOBS = 1000;

struct Crowd {
    testing_support::TestRuntime Runtime;
    std::vector<engine::Transform*> Roots;
    std::vector<engine::Transform*> All;

    Crowd()
    {
        engine::Scene& scene = Runtime.Scene();
        for (int i = 0; i < MOBS; ++i) {
            engine::Transform& root = scene.CreateObject("mob").GetTransform();
            root.SetLocalPosition({static_cast<float>(i % 40), 0, static_cast<float>(i / 40)});
            Roots.push_back(&root);
            engine::Transform& body = scene.CreateObject("body", &root).GetTransform();
            body.SetLocalPosition({0, 0.6f, 0});
            All.push_back(&body);
            All.push_back(&scene.CreateObject("head", &body).GetTransform());
            for (float side : {-1.0f, 1.0f}) {
                engine::Transform& upper = scene.CreateObject("upper", &body).GetTransform();
                upper.SetLocalPosition({side * 0.3f, 0, 0});
                upper.SetLocalEulerAngles({20, 0, side * 10});
                engine::Transform& lower = scene.CreateObject("lower", &upper).GetTransform();
                lower.SetLocalPosition({0, -0.3f, 0});
                All.push_back(&upper);
                All.push_back(&lower);
            }
        }
    }

    void Move(float t)
    {
        for (size_t i = 0; i < Roots.size(); ++i)
            Roots[i]->SetLocalEulerAngles({0, t * 40.0f + static_cast<float>(i), 0});
    }
};

Crowd& World()
{
    static const std::unique_ptr<Crowd> crowd = std::make_unique<Crowd>();
    return *crowd;
}

engine::Mat4 FromScratch(const engine::Transform& t)
{
    const engine::Mat4 local = engine::Mat4::TRS(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
    return t.Parent() ? FromScratch(*t.Parent()) * local : local;
}

// A frame: the roots move, then every part is read twice (the game's and the drawing's reads).
void KeptWorldValues(benchmark::State& state)
{
    Crowd& crowd = World();
    float t = 0;
    for (auto _ : state) {
        crowd.Move(t += 0.016f);
        for (int read = 0; read < 2; ++read)
            for (const engine::Transform* p : crowd.All) benchmark::DoNotOptimize(p->LocalToWorld());
    }
}
BENCHMARK(KeptWorldValues)->Unit(benchmark::kMicrosecond);

void WorkedOutOnEveryRead(benchmark::State& state)
{
    Crowd& crowd = World();
    float t = 0;
    for (auto _ : state) {
        crowd.Move(t += 0.016f);
        for (int read = 0; read < 2; ++read)
            for (const engine::Transform* p : crowd.All) benchmark::DoNotOptimize(FromScratch(*p));
    }
}
BENCHMARK(WorkedOutOnEveryRead)->Unit(benchmark::kMicrosecond);

bool Verify()
{
    Crowd& crowd = World();
    float worst = 0;
    for (int frame = 0; frame < 3; ++frame) {
        crowd.Move(static_cast<float>(frame));
        for (const engine::Transform* p : crowd.All) {
            const engine::Mat4 kept = p->LocalToWorld(), fresh = FromScratch(*p);
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) worst = std::fmax(worst, std::fabs(kept.m[c][r] - fresh.m[c][r]));
        }
    }
    std::printf("%zu parts; kept and fresh world matrices differ by at most %g\n", crowd.All.size(), worst);
    return worst == 0.0f;
}

} // namespace

int main(int argc, char** argv) { return bench::CheckedMain(argc, argv, Verify); }
