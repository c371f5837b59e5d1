// The game's grid search against the reference search on three 48 x 48 grids: both must give
// the same cells in the same order for every query, and the game's must be much faster. A
// small grid worked by hand pins the first-in, first-out order of both.
// main() runs that check (alone with --verify-only), then every benchmark of this program.

#include "bench/ReferencePathSearch.h"
#include "engine/core/Random.h"
#include "game/map/PathCreator.h"
#include "tests/support/FieldSetter.h"
#include "tests/support/GameTestRuntime.h"
#include "tests/support/GridFixture.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <climits>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int SIZE = 48;
constexpr int QUERIES = 3000;

std::vector<std::string> OpenGrid() { return std::vector<std::string>(SIZE, std::string(SIZE, '.')); }

// A maze of corridors one cell wide, carved by a seeded depth-first walk.
std::vector<std::string> MazeGrid()
{
    std::vector<std::string> rows(SIZE, std::string(SIZE, '#'));
    engine::Random random(7);
    std::vector<std::pair<int, int>> stack{{1, 1}};
    rows[1][1] = '.';
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        int options[4][2];
        int n = 0;
        const int steps[4][2] = {{2, 0}, {-2, 0}, {0, 2}, {0, -2}};
        for (const auto& s : steps) {
            const int nx = x + s[0], ny = y + s[1];
            if (nx > 0 && ny > 0 && nx < SIZE - 1 && ny < SIZE - 1 && rows[ny][nx] == '#') {
                options[n][0] = nx;
                options[n][1] = ny;
                ++n;
            }
        }
        if (n == 0) {
            stack.pop_back();
            continue;
        }
        const int pick = random.Range(0, n);
        const int nx = options[pick][0], ny = options[pick][1];
        rows[(y + ny) / 2][(x + nx) / 2] = '.';
        rows[ny][nx] = '.';
        stack.emplace_back(nx, ny);
    }
    // A few shortcuts, so there is more than one way through.
    for (int i = 0; i < 60; ++i) rows[random.Range(1, SIZE - 1)][random.Range(1, SIZE - 1)] = '.';
    return rows;
}

std::vector<std::string> HolesGrid()
{
    std::vector<std::string> rows = OpenGrid();
    engine::Random random(11);
    for (auto& row : rows) {
        for (char& c : row) {
            const int r = random.Range(0, 100);
            c = r < 15 ? ' ' : (r < 22 ? '#' : '.');
        }
    }
    return rows;
}

struct Query {
    engine::Vec3 Start, End;
    game::MobType Type;
    // Busy flags set just before the query (the equivalence check only): mobs move on
    // between two searches.
    std::vector<std::pair<engine::Vec2i, bool>> Busy;
};

struct Case {
    std::string Name;
    std::unique_ptr<testing_support::GameTestRuntime> Runtime;
    std::unique_ptr<testing_support::GridFixture> Grid;
    game::PathCreator* Paths = nullptr;
    std::unique_ptr<bench::ReferencePathSearch> Reference;
    std::vector<Query> Queries;
};

game::GroundObject& AnyCell(game::MapHandler& map, engine::Random& random)
{
    return map.Cell(random.Range(0, map.CountX()), random.Range(0, map.CountZ()));
}

// Most queries go between free cells, as the mobs' do; the rest cover what the searches must
// also agree on: busy goals, blocked, busy and rim starts, the NONE kind, positions off the
// grid, the same cell at both ends and neighbours within the short distance.
Query MakeQuery(game::MapHandler& map, const std::vector<game::GroundObject*>& open,
                const std::vector<game::GroundObject*>& busy, std::vector<engine::Vec2i>& movers, bool flying,
                engine::Random& random)
{
    const auto pick = [&](const std::vector<game::GroundObject*>& cells) -> game::GroundObject& {
        return *cells[static_cast<size_t>(random.Range(0, static_cast<int32_t>(cells.size())))];
    };
    const auto at = [](const game::GroundObject& cell) { return testing_support::GridFixture::Centre(cell); };
    const engine::Vec3 up{0, 0.7f, 0};
    Query q;
    q.Type = flying && random.Range(0, 2) == 0 ? game::MobType::FLYING : game::MobType::WALKING;
    q.Start = at(pick(open)) + up;
    q.End = at(pick(open));
    switch (random.Range(0, 20)) {
    case 0: q.Start = at(AnyCell(map, random)) + up; break; // blocked, rim, hole or busy
    case 1: q.End = at(AnyCell(map, random)); break;
    case 2:
        if (!busy.empty()) q.End = at(pick(busy));
        break;
    case 3: // NONE enters only the cells that list NONE: obstacles, holes and the rim
        q.Type = game::MobType::NONE;
        q.Start = at(AnyCell(map, random)) + up;
        q.End = at(AnyCell(map, random));
        break;
    case 4: q.Start = engine::Vec3{-3.0f, 0.7f, static_cast<float>(random.Range(0, map.CountZ()))}; break;
    case 5: q.End = engine::Vec3{static_cast<float>(map.CountX() + 2), 0.5f, 3.0f}; break;
    case 6: q.End = q.Start + engine::Vec3{0.3f, -0.7f, -0.2f}; break; // the same cell
    case 7: q.End = q.Start + engine::Vec3{1.0f, -0.7f, 0.0f}; break;  // the next cell, close by
    default: break;
    }
    // Now and then a mob steps on: its cell is freed and the one it enters marked.
    if (random.Range(0, 2) == 0) {
        engine::Vec2i& mover = movers[static_cast<size_t>(random.Range(0, static_cast<int32_t>(movers.size())))];
        q.Busy.emplace_back(mover, false);
        mover = pick(open).GridPosition;
        q.Busy.emplace_back(mover, true);
    }
    return q;
}

std::unique_ptr<Case> Build(const std::string& name, const std::vector<std::string>& rows, int busyPercent,
                            bool flying)
{
    auto c = std::make_unique<Case>();
    c->Name = name;
    c->Runtime = std::make_unique<testing_support::GameTestRuntime>();
    c->Grid = std::make_unique<testing_support::GridFixture>(c->Runtime->Scene(), rows);
    engine::GameObject& paths = c->Runtime->Scene().CreateObject("Paths");
    c->Paths = paths.AddComponent<game::PathCreator>();
    testing_support::SetField(*c->Paths, "_mapHandler", c->Grid->Map);
    c->Reference = std::make_unique<bench::ReferencePathSearch>(*c->Grid->Map);
    game::MapHandler& map = *c->Grid->Map;
    engine::Random random(static_cast<uint64_t>(name.size()) * 31 + 5);
    std::vector<game::GroundObject*> open, busy;
    for (int x = 0; x < map.CountX(); ++x) {
        for (int y = 0; y < map.CountZ(); ++y) {
            game::GroundObject& cell = map.Cell(x, y);
            if (!cell.ContainsType(game::MobType::FLYING)) continue;
            if (random.Range(0, 100) < busyPercent) {
                cell.MapObject->SetBusy(true);
                busy.push_back(&cell);
            } else {
                open.push_back(&cell);
            }
        }
    }
    std::vector<engine::Vec2i> movers(20, open.front()->GridPosition);
    for (int i = 0; i < QUERIES; ++i) c->Queries.push_back(MakeQuery(map, open, busy, movers, flying, random));
    return c;
}

[[noreturn]] void Differs(const std::string& what, size_t query, bool a, bool b, size_t mine, size_t theirs)
{
    std::fprintf(stderr, "%s: query %zu differs (found %d vs %d, %zu vs %zu cells)\n", what.c_str(), query, a, b, mine,
                 theirs);
    std::exit(1);
}

// Every query gives the same answer both ways; the run stops at the first difference.
void Verify(Case& c)
{
    game::PathCreator::Path mine, theirs;
    int found = 0;
    for (size_t i = 0; i < c.Queries.size(); ++i) {
        const Query& q = c.Queries[i];
        for (const auto& [cell, busy] : q.Busy) c.Grid->Map->Cell(cell.x, cell.y).MapObject->SetBusy(busy);
        const bool a = c.Paths->FindPath(q.Start, q.End, q.Type, mine);
        const bool b = c.Reference->FindPath(q.Start, q.End, q.Type, theirs);
        if (a != b || mine != theirs) Differs(c.Name, i, a, b, mine.size(), theirs.size());
        found += a ? 1 : 0;
    }
    std::printf("%s: %zu queries, %d with a path, identical in both searches\n", c.Name.c_str(), c.Queries.size(), found);
}

// After tens of millions of searches the literal search's costs near the int32 limit: it
// never resets them, and a search's start keeps the cost an earlier search gave it, so every
// search counts on from the last. Its costs then wrap around, and the wrapped comparisons
// choose other parents. The game's search counts from 0 in every search, so there it gives
// what the literal search gives on fresh costs.
int VerifyNearTheCostLimit(Case& c)
{
    game::MapHandler& map = *c.Grid->Map;
    const auto setCosts = [&](int32_t cost) {
        for (int x = 0; x < map.CountX(); ++x) {
            for (int y = 0; y < map.CountZ(); ++y) map.Cell(x, y).GCost = cost;
        }
    };
    game::PathCreator::Path mine, fresh, wrapped;
    int changed = 0;
    const size_t queries = std::min<size_t>(c.Queries.size(), 500);
    for (size_t i = 0; i < queries; ++i) {
        const Query& q = c.Queries[i];
        setCosts(0);
        const bool b = c.Reference->FindPath(q.Start, q.End, q.Type, fresh);
        setCosts(INT32_MAX - 25);
        const bool a = c.Paths->FindPath(q.Start, q.End, q.Type, mine);
        const bool w = c.Reference->FindPath(q.Start, q.End, q.Type, wrapped);
        if (a != b || mine != fresh) Differs(c.Name + " near the cost limit", i, a, b, mine.size(), fresh.size());
        changed += w != b || wrapped != fresh ? 1 : 0;
    }
    std::printf("%s: near the int32 cost limit the literal search changes %d of %zu answers, the game's none\n",
                c.Name.c_str(), changed, queries);
    return changed;
}

// Worked by hand: the sweep takes cells first in, first out, so the goal comes with the
// first ring of steps that reaches it, not with the cheapest way. From grid cell (1, 2) the
// goal (5, 5) is five steps away over the top (one straight step, four diagonals past the
// obstacles' corners: cost 66) and six along the bottom (cost 64). A search that took the
// cheapest open cell first would return the bottom way.
void VerifyFirstInFirstOut()
{
    testing_support::GameTestRuntime runtime;
    testing_support::GridFixture grid(runtime.Scene(), {
                                                           "##...",
                                                           "...#.",
                                                           "..#..",
                                                           "..##.",
                                                           ".....",
                                                           ".##..",
                                                       });
    auto& paths = *runtime.Scene().CreateObject("Paths").AddComponent<game::PathCreator>();
    paths.SetMapHandler(grid.Map);
    bench::ReferencePathSearch reference(*grid.Map);
    const std::vector<engine::Vec2i> expected = {{5, 5}, {4, 6}, {3, 5}, {2, 4}, {1, 3}}; // goal first
    const engine::Vec3 start = testing_support::GridFixture::Centre(grid.Map->Cell(1, 2));
    const engine::Vec3 goal = testing_support::GridFixture::Centre(grid.Map->Cell(5, 5));
    for (const bool game : {true, false}) {
        game::PathCreator::Path path;
        const bool found = game ? paths.FindPath(start, goal, game::MobType::WALKING, path)
                                : reference.FindPath(start, goal, game::MobType::WALKING, path);
        std::vector<engine::Vec2i> cells;
        for (const game::GroundObject* cell : path) cells.push_back(cell->GridPosition);
        if (!found || cells != expected) {
            std::fprintf(stderr, "first in, first out: the %s search did not take the five steps over the top\n",
                         game ? "game's" : "reference");
            std::exit(1);
        }
    }
    std::printf("first in, first out: both searches take the first way the sweep reaches\n");
}

template <class Search>
double SecondsPerQuery(Case& c, Search&& search, int rounds)
{
    game::PathCreator::Path out;
    const auto start = std::chrono::steady_clock::now();
    for (int r = 0; r < rounds; ++r) {
        for (const Query& q : c.Queries) benchmark::DoNotOptimize(search(q, out));
    }
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return elapsed / (static_cast<double>(rounds) * static_cast<double>(c.Queries.size()));
}

void CompareSpeed(Case& c)
{
    // The best of three runs each, which shuts out most of the noise of a busy machine.
    double mine = 1e9, theirs = 1e9;
    for (int run = 0; run < 3; ++run) {
        mine = std::min(mine, SecondsPerQuery(c, [&](const Query& q, auto& out) { return c.Paths->FindPath(q.Start, q.End, q.Type, out); }, 4));
        theirs = std::min(theirs, SecondsPerQuery(c, [&](const Query& q, auto& out) { return c.Reference->FindPath(q.Start, q.End, q.Type, out); }, 1));
    }
    std::printf("%s: game %.2f us per search, reference %.2f us, %.1f times faster\n", c.Name.c_str(), mine * 1e6,
                theirs * 1e6, theirs / mine);
}

std::vector<std::unique_ptr<Case>>& Cases()
{
    static std::vector<std::unique_ptr<Case>> cases;
    return cases;
}

// Cycles through the case's queries with one of its two searches.
template <class Search>
void RunQueries(benchmark::State& state, Search& search, const Case& c)
{
    state.SetLabel(c.Name);
    game::PathCreator::Path out;
    size_t i = 0;
    for (auto _ : state) {
        const Query& q = c.Queries[i++ % c.Queries.size()];
        benchmark::DoNotOptimize(search.FindPath(q.Start, q.End, q.Type, out));
    }
}

void BM_GameSearch(benchmark::State& state)
{
    Case& c = *Cases()[static_cast<size_t>(state.range(0))];
    RunQueries(state, *c.Paths, c);
}

void BM_ReferenceSearch(benchmark::State& state)
{
    Case& c = *Cases()[static_cast<size_t>(state.range(0))];
    RunQueries(state, *c.Reference, c);
}

// One runtime exists at a time: the searches' grid is built for their runs only, so other
// benchmarks can make runtimes of their own.
void BuildSearchCase(const benchmark::State&)
{
    if (Cases().empty()) Cases().push_back(Build("open 48x48", OpenGrid(), 0, false));
}
void ReleaseSearchCase(const benchmark::State&) { Cases().clear(); }

BENCHMARK(BM_GameSearch)->Arg(0)->Setup(BuildSearchCase)->Teardown(ReleaseSearchCase);
BENCHMARK(BM_ReferenceSearch)->Arg(0)->Setup(BuildSearchCase)->Teardown(ReleaseSearchCase);

} // namespace

int main(int argc, char** argv)
{
    bool verifyOnly = false;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--verify-only") verifyOnly = true;
        else rest.push_back(argv[i]);
    }
    // One runtime exists at a time, so the grids are built and checked one after another.
    const std::pair<const char*, std::vector<std::string>> grids[] = {{"open 48x48", OpenGrid()},
                                                                      {"maze 48x48", MazeGrid()},
                                                                      {"holes and busy 48x48", HolesGrid()}};
    VerifyFirstInFirstOut();
    int wrapped = 0;
    for (size_t g = 0; g < 3; ++g) {
        auto c = Build(grids[g].first, grids[g].second, g == 2 ? 10 : 0, g == 2);
        Verify(*c);
        wrapped += VerifyNearTheCostLimit(*c);
        if (!verifyOnly) CompareSpeed(*c);
        c.reset();
    }
    if (wrapped == 0) {
        // The check near the limit shows nothing unless the literal search does wrap there.
        std::fprintf(stderr, "near the cost limit: the literal search never changed an answer\n");
        return 1;
    }
    if (verifyOnly) return 0;
    // Google Benchmark's own timings: the searches on the open grid, the grid building.
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    Cases().clear();
    return 0;
}
