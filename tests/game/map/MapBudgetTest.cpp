// What a whole stage map may ask for: its offset, and the totals of all its markers together
// (objects made, decoration lattice points, mobs over all waves, markers on one tile).
#include "engine/content/TiledMap.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/map/EnvironmentGenerator.h"
#include "game/map/FloorObject.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/MapBudget.h"
#include "game/map/MapHandler.h"
#include "game/map/TransformEnvironmentGenerator.h"
#include "tests/game/map/MapText.h"
#include "tests/support/LoadErrorOf.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

using game::LayoutBuilder;
using game::MapBudget;
using testing_support::MapText;

namespace {

// A map of `columns` x `rows` open tiles, the start and the end in the top corners.
std::vector<std::string> Rows(int columns, int rows)
{
    std::vector<std::string> out(static_cast<size_t>(rows), std::string(static_cast<size_t>(columns), '.'));
    out[0][0] = 'S';
    out[0][static_cast<size_t>(columns - 1)] = 'E';
    return out;
}

// `count` markers from id 100 on, made by `marker(id, column, row)`, `perTile` to a tile,
// filling the map's rows from the bottom left.
template <class Marker>
std::string Markers(int count, int perTile, int columns, Marker marker)
{
    std::string json;
    for (int i = 0; i < count; ++i) {
        const int tile = i / perTile;
        json += (i ? ",\n" : "") + marker(100 + i, tile % columns, 1 + tile / columns);
    }
    return json;
}

std::string At(int column, int row)
{
    return "\"point\": true, \"x\": " + std::to_string(column * MapText::TILE + 8) +
           ", \"y\": " + std::to_string(row * MapText::TILE + 8);
}

std::string Pot(int id, int column, int row)
{
    return "{\"id\": " + std::to_string(id) + ", \"type\": \"pot\", " + At(column, row) + "}";
}

std::string Spawner(int id, int column, int row)
{
    return "{\"id\": " + std::to_string(id) + ", \"type\": \"spawner\", " + At(column, row) +
           R"(, "properties": [{"name": "waves", "type": "string", "value": "1000 x templates/mobs/Grunt.json over 60"}]})";
}

std::string Decoration(int id, int column, int row)
{
    return "{\"id\": " + std::to_string(id) + ", \"type\": \"decoration\", " + At(column, row) +
           R"(, "properties": [{"name": "objects", "type": "string", "value": "templates/decor/GrassTuft.json"},
                               {"name": "step", "type": "float", "value": 0.1}]})";
}

std::string Offset(const std::string& name, const std::string& value)
{
    return R"([{"name": ")" + name + R"(", "type": "float", "value": )" + value + "}]";
}

class MapBudgetTest : public ::testing::Test {
protected:
    MapBudgetTest() { game::RegisterGameFormats(rt.Runtime().Assets()); }

    engine::GameObject& Build(const MapText& map)
    {
        return LayoutBuilder::LoadFile(rt.Runtime().Assets(), dir.Write("maps/b.tmj", map.Json()), "maps/b.tmj");
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(MapBudgetTest, AMapOverItsBudgetIsRefusedAtTheMarkerThatPassesIt)
{
    struct Case {
        const char* what;
        MapText map;
        std::string error;
    };
    const Case cases[] = {
        // Far out a float plus a lattice step rounds back to itself.
        {"offset", MapText(Rows(4, 3)).WithMapProperties(Offset("offsetX", "3e7")),
         "maps/b.tmj: map, property \"offsetX\": a level is shifted at most 100,000 units either way, not 3e+07"},
        {"offset", MapText(Rows(4, 3)).WithMapProperties(Offset("offsetZ", "-100001")),
         "maps/b.tmj: map, property \"offsetZ\": a level is shifted at most 100,000 units either way, not -100001"},
        // The lattice runs from the world origin to the level, wherever the offset puts it.
        {"far lattice", MapText(Rows(4, 3)).WithMapProperties(Offset("offsetX", "50000")).WithObjects(Decoration(100, 1, 1)),
         "maps/b.tmj: object 100: the decoration markers walk "},
        // 40 x 30 tiles at 0.1 apart: 405 x 305 points a marker, so the third is too many.
        {"decoration points", MapText(Rows(40, 30)).WithObjects(Markers(3, 1, 40, Decoration)),
         "maps/b.tmj: object 102: the decoration markers walk 370,575 lattice points together, more than the 250,000 a map may have"},
        {"mobs", MapText(Rows(8, 4)).WithObjects(Markers(6, 1, 8, Spawner)),
         "maps/b.tmj: object 105: the spawners release 6,000 mobs over all their waves, more than the 5,000 a map may have"},
        {"markers on a tile", MapText(Rows(4, 3)).WithObjects(Markers(9, 9, 4, Pot)),
         "maps/b.tmj: object 108: more than 8 markers stand on column 0, row 1; a tile holds at most 8"},
        // A pot is 3 objects (its box, its model's pivot and the model): with the map's own few and
        // the exit portal's 9 (itself, its arch, the glow, the swirl and its 3 arms, the motes and
        // the caption), 33,330 pots make 99,990 + 9 + the few, the 33,331st passes 100,000.
        {"objects", MapText(Rows(100, 50)).WithObjects(Markers(33340, 8, 100, Pot)),
         "maps/b.tmj: object 33430: the markers make more than 100,000 objects, the most a map may make"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = testing_support::LoadErrorOf([&] { Build(c.map); });
        EXPECT_EQ(text.rfind(c.error, 0), 0u) << text;
    }
}

TEST_F(MapBudgetTest, AMapJustWithinItsBudgetLoads)
{
    // Five spawners of 1,000 mobs, eight pots on a tile, the farthest offset.
    const MapText map = MapText(Rows(8, 4))
                            .WithMapProperties(Offset("offsetX", "100000"))
                            .WithObjects(Markers(5, 1, 8, Spawner) + ",\n" +
                                         Markers(8, 8, 8, [](int id, int c, int r) { return Pot(id + 10, c, r + 1); }));
    const engine::TiledMap tiled = engine::TiledMap::Parse(map.Json(), "maps/b.tmj");
    LayoutBuilder builder(rt.Runtime().Assets(), tiled);
    builder.Build("b");
    EXPECT_EQ(builder.Budget().Mobs(), MapBudget::MAX_MOBS);
    EXPECT_EQ(builder.Offset().x, 100000.0f);
}

TEST_F(MapBudgetTest, TheLatticePointsCountedAtLoadAreThoseTheGeneratorsWalkInTheLevel)
{
    // A shift down and to the left on one side, up on the other: the lattice runs from the
    // world origin to wherever the level lands.
    for (const auto& [x, z] : {std::pair<const char*, const char*>{"-30", "40"}, {"25", "-12"}}) {
        SCOPED_TRACE(std::string(x) + ", " + z);
        const std::string area = R"({"id": 101, "type": "decorationArea", "x": 16, "y": 16, "width": 48, "height": 32,
            "properties": [{"name": "objects", "type": "string", "value": "templates/decor/GrassTuft.json"},
                           {"name": "step", "type": "float", "value": 0.5}, {"name": "indent", "type": "float", "value": 0.2}]})";
        const MapText map = MapText(Rows(6, 5))
                                .WithMapProperties(R"([{"name": "offsetX", "type": "float", "value": )" + std::string(x) +
                                                   R"(}, {"name": "offsetZ", "type": "float", "value": )" + z + "}]")
                                .WithObjects(Decoration(100, 2, 2) + ",\n" + area);
        const engine::TiledMap tiled = engine::TiledMap::Parse(map.Json(), "maps/b.tmj");
        LayoutBuilder builder(rt.Runtime().Assets(), tiled);
        engine::GameObject& layout = builder.Build("b");

        // Into a level as the level scene does it, then the lattices the generators walk.
        engine::Scene& scene = rt.Scene();
        engine::GameObject& level = scene.CreateObject("Level");
        auto* grid = scene.CreateObject("Map").AddComponent<game::MapHandler>();
        grid->SetLevelParent(&level.GetTransform());
        grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
        grid->SetLevel(&layout);
        rt.Frames(1);
        double walked = 0.0;
        std::vector<game::EnvironmentGenerator*> floors;
        level.GetComponentsInChildren(floors, true);
        for (const game::EnvironmentGenerator* g : floors) {
            std::vector<game::FloorObject*> pieces;
            g->GetTransform().Parent()->GetGameObject().GetComponentsInChildren(pieces, true);
            std::vector<game::DecorationGenerator::Rect> rects;
            for (const game::FloorObject* piece : pieces) rects.push_back(game::DecorationGenerator::Rect::Of(piece->GetTransform()));
            walked += g->LatticePoints(game::DecorationGenerator::Area::Around(rects));
        }
        std::vector<game::TransformEnvironmentGenerator*> areas;
        level.GetComponentsInChildren(areas, true);
        for (const game::TransformEnvironmentGenerator* g : areas) {
            std::vector<game::DecorationGenerator::Rect> rects;
            for (const auto& plane : g->Planes()) rects.push_back(game::DecorationGenerator::Rect::Of(*plane));
            walked += g->LatticePoints(game::DecorationGenerator::Area::Around(rects));
        }
        ASSERT_EQ(floors.size() + areas.size(), 2u);
        EXPECT_GT(walked, 1000.0);
        // The map is all open floor, so the count over its tiles is the floor's, give or take
        // a row at the edges.
        EXPECT_GE(builder.Budget().DecorationPoints(), walked);
        EXPECT_LE(builder.Budget().DecorationPoints(), walked * 1.05);
        scene.Destroy(level);
        scene.ProcessDestroyed();
    }
}

TEST_F(MapBudgetTest, TheShippedMapsStayWellWithinTheBudget)
{
    engine::AssetDatabase& assets = rt.Runtime().Assets();
    size_t maps = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets.Root() / "maps")) {
        if (entry.path().extension() != ".tmj") continue;
        const std::string path = "maps/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        const engine::TiledMap tiled = engine::TiledMap::Load(assets, path);
        LayoutBuilder builder(assets, tiled);
        engine::GameObject& layout = builder.Build(entry.path().stem().string() + "Budget");
        const MapBudget& budget = builder.Budget();
        // A quarter of each limit at most, so a map can grow before it meets one.
        EXPECT_LE(budget.MarkerObjects() * 4, MapBudget::MAX_MARKER_OBJECTS);
        EXPECT_LE(budget.DecorationPoints() * 4, static_cast<double>(MapBudget::MAX_DECORATION_POINTS));
        EXPECT_LE(budget.Mobs() * 4, MapBudget::MAX_MOBS);
        EXPECT_LE(budget.MostMarkersOnATile() * 4, MapBudget::MAX_MARKERS_PER_TILE);
        assets.TemplateStore().Destroy(layout);
        assets.TemplateStore().ProcessDestroyed();
        ++maps;
    }
    EXPECT_GT(maps, 10u);
}
