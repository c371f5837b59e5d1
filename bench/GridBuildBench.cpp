// Loading an all-ground stage map and building its ground grid, as a level scene does, at
// three sizes: the time per cell must stay flat as the map grows. The scene's teardown is
// timed as well (a stage change unloads the whole grid), as a counter of its own.

#include "engine/physics/Layers.h"
#include "engine/platform/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/MapHandler.h"
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// Writes a square map of side x side tiles as JSON text, with each tile set to gid 1, so the
// number of cells is the only thing that differs between sizes.
std::string AllGroundMap(int side)
{
    std::string data;
    // Each cell takes a digit and all but the first a comma: side 1024 gives 2,097,151 characters,
    // just within the 2,097,152 reserved, so the string never regrows.
    data.reserve(static_cast<size_t>(side) * static_cast<size_t>(side) * 2);
    for (int i = 0; i < side * side; ++i) data += i ? ",1" : "1";
    const std::string n = std::to_string(side);
    // With 16-pixel tiles, the start at (8, 8) is the centre of the first tile and the end at (24,
    // 8) the centre of the one beside it, so both markers fit any side from 2 up.
    return R"({"type": "map", "orientation": "orthogonal", "infinite": false, "width": )" + n + R"(, "height": )" + n +
           R"(, "tilewidth": 16, "tileheight": 16, "tilesets": [{"firstgid": 1, "source": "tiles.tsj"}], "layers": [
        {"id": 1, "name": "ground", "type": "tilelayer", "width": )" +
           n + R"(, "height": )" + n + R"(, "data": [)" + data + R"(]},
        {"id": 2, "name": "markers", "type": "objectgroup", "objects": [
            {"id": 1, "name": "", "type": "start", "point": true, "x": 8, "y": 8},
            {"id": 2, "name": "", "type": "end", "point": true, "x": 24, "y": 8}]}]})";
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

void BM_LoadMapAndBuildGrid(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    testing_support::TempDir dir;
    // Written once before the loop, so making the text is never timed, but reading and parsing it
    // is, in each iteration.
    const auto file = dir.Write("grid.tmj", AllGroundMap(side));
    double build = 0.0, unload = 0.0;
    int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets a new runtime, made while the timer is paused, so no grid is carried
        // over and start-up stays out of the figures.
        auto runtime = std::make_unique<engine::Runtime>(engine::Runtime::Options{TIDEWELL_ASSETS_DIR, 1});
        game::RegisterGameFormats(runtime->Assets());
        engine::Scene& scene = runtime->Scenes().CreateEmptyScene("Grid");
        state.ResumeTiming();

        // A second stopwatch beside the library's timer, needed to give building and teardown
        // separate totals.
        const Clock::time_point start = Clock::now();
        engine::GameObject& layout = game::LayoutBuilder::LoadFile(runtime->Assets(), file, "grid.tmj");
        engine::GameObject& level = scene.CreateObject("Level");
        auto* grid = scene.CreateObject("Map").AddComponent<game::MapHandler>();
        grid->SetLevelParent(&level.GetTransform());
        grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
        grid->SetLevel(&layout);
        const Clock::time_point built = Clock::now();
        // No frame runs in between, so the grid has to exist as soon as SetLevel returns.
        if (!grid->HasGrid()) {
            state.SkipWithError("no grid");
            break;
        }
        // Read before the reset below, which leaves grid, scene and layout dangling.
        cells = static_cast<int64_t>(grid->CountX()) * grid->CountZ();

        state.PauseTiming();
        // Teardown happens here, outside the library's time; only the unload counter shows it.
        runtime.reset();
        const Clock::time_point gone = Clock::now();
        state.ResumeTiming();
        build += Seconds(start, built);
        unload += Seconds(built, gone);
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["cells"] = static_cast<double>(cells);
    // Total seconds over runs, then cells, in microseconds: 0.04096 s per run on 64 x 64 (4,096
    // cells) gives 10.
    state.counters["build_us_per_cell"] = build / runs / static_cast<double>(cells) * 1e6;
    state.counters["unload_us_per_cell"] = unload / runs / static_cast<double>(cells) * 1e6;
}

// Each size has 16 times the cells of the one before, so fixed, falling iteration counts keep the
// largest affordable.
BENCHMARK(BM_LoadMapAndBuildGrid)->Arg(64)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMapAndBuildGrid)->Arg(256)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadMapAndBuildGrid)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
