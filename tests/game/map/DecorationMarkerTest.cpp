/*
 * Builds small tile maps as JSON text, loads them through LayoutBuilder and checks what decoration
 * markers turn into. Property and Marker paste JSON fragments together; Build adds the start and
 * end objects, writes the map into a temporary directory and loads it; the tests then inspect the
 * generators and floor pieces in the resulting layout. A table of faulty markers checks the load
 * errors instead. The last test does without Build: it loads five campaign maps through a
 * MapHandler, runs a frame and compares the placed decorations with the grid's cells.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "game/flow/GameSetup.h"
#include "game/map/EnvironmentGenerator.h"
#include "game/map/GroundObject.h"
#include "game/map/MobType.h"
#include "game/map/FloorObject.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/MapHandler.h"
#include "game/map/TransformEnvironmentGenerator.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/LoadErrorOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using engine::GameObject;
using engine::Vec3;
using game::LayoutBuilder;
using testing_support::MapText;

namespace {

// A 4 x 3 map with an obstacle at column 1, row 1 and a hole at column 2, row 1.
const std::vector<std::string> ROWS = {"....", ".#~.", "...."};

// The value goes in as raw JSON, so a number is passed bare while a string has to bring its own
// quotes; without them the map would not parse.
std::string Property(const std::string& name, const std::string& type, const std::string& value)
{
    return R"({"name": ")" + name + R"(", "type": ")" + type + R"(", "value": )" + value + "}";
}

// The shape is a ready run of JSON members, such as POINT or an x, y, width and height. The
// properties are a comma-separated list that may be empty, which gives an empty array.
// MistakesNameTheObject looks for the fixed name "decor" in the errors.
std::string Marker(int id, const std::string& type, const std::string& shape, const std::string& properties)
{
    return "{\"id\": " + std::to_string(id) + R"(, "name": "decor", "type": ")" + type + "\", " + shape +
           ", \"properties\": [" + properties + "]}";
}

// Pixel (8, 8) is the centre of column 0, row 0, since a tile is 16 pixels wide.
const std::string POINT = R"("point": true, "x": 8, "y": 8)";
// Two template paths in one string, split at the semicolon. The order counts: the first test
// expects Rock at index 1.
const std::string OBJECTS = R"({"name": "objects", "type": "string", "value": "templates/decor/GrassTuft.json; templates/decor/Rock.json"})";

class DecorationMarkerTest : public ::testing::Test {
protected:
    // The formats have to be registered before the first load. rt is a member, so it is already
    // constructed when this body runs.
    DecorationMarkerTest() { game::RegisterGameFormats(rt.Runtime().Assets()); }

    // The objects text must hold at least one object, because the start and end are appended after
    // a comma. Those two stand at column 0, row 0 and at column 3, row 2 (56 / 16 = 3.5, 40 / 16 =
    // 2.5).
    GameObject& Build(const std::string& objects, const std::vector<std::string>& rows = ROWS)
    {
        // A stage needs its start and end: on the corner tiles, out of the markers' way.
        const MapText map = MapText(rows).WithObjects(
            objects + R"(, {"id": 90, "type": "start", "point": true, "x": 8, "y": 8},
                          {"id": 91, "type": "end", "point": true, "x": 56, "y": 40})");
        // The last argument is the name the load errors are expected to carry, so the checks don't
        // depend on where the temporary directory lies.
        return LayoutBuilder::LoadFile(rt.Runtime().Assets(), dir.Write("maps/d.tmj", map.Json()), "maps/d.tmj");
    }

    // The tiles (column, row) covered by the layout's floor pieces; fails on an overlap.
    static std::set<std::pair<int, int>> FloorTiles(const GameObject& layout, int height)
    {
        std::vector<game::FloorObject*> pieces;
        layout.GetComponentsInChildren<game::FloorObject>(pieces, true);
        std::set<std::pair<int, int>> tiles;
        for (const game::FloorObject* piece : pieces) {
            // A piece's position is its centre and its scale is its size in tiles, so one scaled
            // object can stand for a run of tiles.
            const Vec3 p = piece->GetTransform().LocalPosition(), s = piece->GetTransform().LocalScale();
            EXPECT_EQ(p.y, LayoutBuilder::GROUND_Y);
            for (int i = 0; i < static_cast<int>(s.x); ++i) {
                for (int j = 0; j < static_cast<int>(s.z); ++j) {
                    // Goes from the piece's centre to the centre of its first tile, then along the
                    // run: a piece 4 wide centred at x = 1.5 starts at 1.5 - 1.5 = 0 and covers
                    // columns 0 to 3. Rounding, not truncating, keeps a float just under a whole
                    // number from landing one column short.
                    const int column = static_cast<int>(std::lround(p.x - (s.x - 1) / 2 + static_cast<float>(i)));
                    const int z = static_cast<int>(std::lround(p.z - (s.z - 1) / 2 + static_cast<float>(j)));
                    // Rows count down from the top while z grows the other way, so on a 3-row map
                    // z = 0 is row 2. The insert returns false for a tile that is already in the
                    // set, which is how an overlap shows.
                    EXPECT_TRUE(tiles.insert({column, height - 1 - z}).second) << "pieces overlap";
                }
            }
        }
        return tiles;
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(DecorationMarkerTest, DecoratesTheOpenFloorWithTheMarkersLattice)
{
    // The first marker sets step, deviation, indent and scale; the second sets none of them, so it
    // shows the defaults and that one marker's values don't leak into the other.
    GameObject& layout = Build(Marker(9, "decoration", POINT,
                                      OBJECTS + ", " + Property("step", "float", "0.6") + ", " + Property("deviation", "float", "0.2") +
                                          ", " + Property("indent", "float", "0.3") + ", " + Property("scale", "float", "1.5")) +
                               ",\n" + Marker(10, "decoration", POINT, OBJECTS));
    std::vector<game::EnvironmentGenerator*> generators;
    layout.GetComponentsInChildren<game::EnvironmentGenerator>(generators, true);
    // A wrong count ends the test here, because the lines below index both generators. They are
    // expected in the order of the markers in the map.
    ASSERT_EQ(generators.size(), 2u);
    const game::EnvironmentGenerator& first = *generators[0];
    EXPECT_EQ(first.StepXZ(), 0.6f);
    EXPECT_EQ(first.Deviation(), 0.2f);
    EXPECT_EQ(first.Indent(), 0.3f);
    EXPECT_EQ(first.ScaleMultiplier(), 1.5f);
    ASSERT_EQ(first.ObjectsToSpawn().size(), 2u);
    // Compares addresses: the marker has to refer to the very template object the asset store
    // hands out, not to a copy of its own.
    EXPECT_EQ(first.ObjectsToSpawn()[1].Get(), &rt.Runtime().Assets().LoadTemplate("templates/decor/Rock.json"));
    EXPECT_EQ(generators[1]->StepXZ(), 1.0f) << "the defaults";
    EXPECT_EQ(generators[1]->Deviation(), 0.0f);
    EXPECT_EQ(generators[1]->ScaleMultiplier(), 1.0f);
    EXPECT_EQ(&generators[0]->GetTransform().Parent()->GetGameObject(), &layout) << "beside the floor pieces";

    // The open floor, once for both markers: every ground tile but the obstacle's and the hole.
    std::set<std::pair<int, int>> open;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            if (ROWS[static_cast<size_t>(r)][static_cast<size_t>(c)] == '.') open.insert({c, r});
    // Ten of the twelve tiles are open. If the floor were laid once for each marker, the overlap
    // check inside FloorTiles would fail.
    EXPECT_EQ(FloorTiles(layout, 3), open);
    std::vector<game::FloorObject*> pieces;
    layout.GetComponentsInChildren<game::FloorObject>(pieces, true);
    // Rows 0 and 2 can each be one run of four tiles, and row 1 leaves single tiles at columns 0
    // and 3, which makes four pieces.
    EXPECT_LE(pieces.size(), 4u) << "whole runs of tiles, not one piece a tile";
}

TEST_F(DecorationMarkerTest, AnAreaDecoratesItsRectangle)
{
    // Columns 1 and 2 of row 2 (the bottom row), 16-pixel tiles.
    GameObject& layout = Build(Marker(9, "decorationArea", R"("x": 16, "y": 32, "width": 32, "height": 16)",
                                      OBJECTS + ", " + Property("step", "float", "0.4")));
    auto* generator = layout.GetComponentInChildren<game::TransformEnvironmentGenerator>(true);
    ASSERT_NE(generator, nullptr);
    EXPECT_EQ(generator->StepXZ(), 0.4f);
    ASSERT_EQ(generator->Planes().size(), 1u);
    const engine::Transform& plane = *generator->Planes()[0];
    EXPECT_TRUE(plane.IsChildOf(generator->GetTransform()));
    // Pixels 16 to 48 are columns 1 and 2, whose centres average 1.5. Pixel y = 32 is row 2, and z
    // = 3 - 1 - 2 = 0.
    EXPECT_EQ(plane.LocalPosition(), Vec3(1.5f, 0.0f, 0.0f));
    EXPECT_EQ(plane.LocalScale(), Vec3(2.0f, 1.0f, 1.0f));
    EXPECT_EQ(layout.GetComponentInChildren<game::FloorObject>(true), nullptr) << "an area needs no floor pieces";
}

TEST_F(DecorationMarkerTest, MistakesNameTheObject)
{
    const std::string area = R"("x": 16, "y": 0, "width": 32, "height": 32)"; // columns 1-2, rows 0-1
    // Each case pairs one faulty marker with a part of the message it must give. The area that
    // starts at pixel 48 and is 32 wide ends at 80, past the map's 64 pixels.
    const std::pair<std::string, std::string> cases[] = {
        {Marker(9, "decoration", POINT, ""), "a decoration marker needs its \"objects\""},
        {Marker(9, "decoration", POINT, Property("objects", "string", "\"templates/decor/Nothing.json\"")),
         "decoration \"templates/decor/Nothing.json\": no such asset file"},
        {Marker(9, "decoration", POINT, Property("objects", "string", "\"maps/pieces/Ground.json\"")),
         "decoration \"maps/pieces/Ground.json\" has a collider; decorations must not block anything"},
        {Marker(9, "decoration", POINT, OBJECTS + ", " + Property("step", "float", "0.05")), "\"step\" must be at least 0.1"},
        {Marker(9, "decoration", POINT, OBJECTS + ", " + Property("deviation", "float", "-1")), "\"deviation\" must be 0 or more"},
        {Marker(9, "decoration", POINT, OBJECTS + ", " + Property("scale", "float", "0")), "\"scale\" must be above 0"},
        {Marker(9, "decoration", POINT, OBJECTS + ", " + Property("density", "float", "2")), "property \"density\": not a property"},
        {Marker(9, "decorationArea", area, OBJECTS), "covers column 1, row 1, which is not open ground"},
        {Marker(9, "decorationArea", R"("x": 48, "y": 0, "width": 32, "height": 16)", OBJECTS), "reaches outside the map"},
        {Marker(9, "decorationArea", POINT, OBJECTS), "\"decorationArea\" markers are rectangles"},
    };
    for (const auto& [objects, message] : cases) {
        SCOPED_TRACE(objects);
        // Build runs inside the lambda so that its load failure comes back as text that can be
        // searched.
        const std::string text = testing_support::LoadErrorOf([&] { Build(objects); });
        EXPECT_NE(text.find("maps/d.tmj: object 9 (\"decor\")"), std::string::npos) << text;
        EXPECT_NE(text.find(message), std::string::npos) << text;
    }
}

TEST_F(DecorationMarkerTest, CampaignStagesAreDecoratedOnOpenGroundOnly)
{
    // The stages' essentials read the saved level when they start.
    rt.Runtime().OpenStore(dir.Path() / "progress.db");
    for (int stage = 1; stage <= 5; ++stage) {
        const std::string path = "maps/Level1-" + std::to_string(stage) + ".tmj";
        SCOPED_TRACE(path);
        engine::Scene& scene = rt.Runtime().Scenes().CreateEmptyScene("Stage");
        GameObject& parent = scene.CreateObject("Level");
        auto* grid = scene.CreateObject("Map").AddComponent<game::MapHandler>();
        grid->SetLevelParent(&parent.GetTransform());
        grid->SetGroundMask(engine::Layers::GetMask({"MapBlock", "Obstacle"}));
        // The parent and the ground mask are set before the level, and the frame that follows lets
        // the decorations be placed before anything is counted.
        grid->SetLevel(&rt.Runtime().Assets().LoadTemplate(path));
        rt.Frames(1);

        std::vector<game::DecorationGenerator*> generators;
        std::vector<game::EnvironmentGenerator*> floors;
        std::vector<game::TransformEnvironmentGenerator*> areas;
        parent.GetComponentsInChildren(floors);
        parent.GetComponentsInChildren(areas);
        ASSERT_EQ(floors.size(), 1u) << "the whole floor is decorated";
        EXPECT_GE(areas.size(), 1u) << "and a flower bed or more";
        // Both kinds of generator go into one list of their common base, so a single loop applies
        // the same checks to them.
        generators.insert(generators.end(), floors.begin(), floors.end());
        generators.insert(generators.end(), areas.begin(), areas.end());
        int open = 0, decorations = 0;
        // Counts the cells open to walking, the yardstick for the total at the end of the stage.
        for (int x = 0; x < grid->CountX(); ++x)
            for (int y = 0; y < grid->CountZ(); ++y) open += grid->Cell(x, y).ContainsType(game::MobType::WALKING) ? 1 : 0;
        for (const game::DecorationGenerator* generator : generators) {
            for (const engine::Transform* decoration : generator->GetTransform().Children()) {
                // An area generator has its planes beneath it as well as the decorations it
                // places, so the planes must not be counted or checked as decorations.
                if (decoration->GetGameObject().Name() == "Plane") continue;
                ++decorations;
                EXPECT_EQ(decoration->GetGameObject().GetComponentInChildren<engine::Collider>(true), nullptr);
                const game::GroundObject* cell = grid->GetGroundFromPosition(decoration->Position());
                // A position without a cell ends the test here, because the next check reads
                // through the pointer.
                ASSERT_NE(cell, nullptr);
                EXPECT_TRUE(cell->ContainsType(game::MobType::WALKING))
                    << "a decoration over a hole, an obstacle or the rim at " << decoration->Position().x << ", "
                    << decoration->Position().z;
                EXPECT_FLOAT_EQ(decoration->Position().y, 0.5f) << "on the ground's top face";
            }
        }
        // The sum covers both kinds of generator, so the areas can make up for tiles that the
        // floor's lattice leaves bare.
        EXPECT_GE(decorations, open) << "about one decoration a tile or more";
    }
}
