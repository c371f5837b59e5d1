/*
 * Builds stage layouts from Tiled maps and checks the resulting object trees, or the exact error
 * text when a map is refused. Most tests draw a map as rows of characters with MapText, write its
 * JSON to a temporary directory and load it through LayoutBuilder; others load the shipped maps as
 * templates or hand the builder a parsed map and a marker registry of their own. Layouts are built
 * in the asset database's template store, and a failed build must leave that store as it was. The
 * game's formats have to be registered with the database before anything is loaded.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/flow/GameSetup.h"
#include "game/services/LevelIcon.h"
#include "game/map/BorderPoint.h"
#include "game/loader/LayoutBuilder.h"
#include "game/map/LevelPoint.h"
#include "game/loader/MarkerRegistry.h"
#include "game/placeable/WorldObject.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

using engine::GameObject;
using engine::LoadError;
using engine::Vec3;
using game::LayoutBuilder;
using testing_support::MapText;

namespace {

class LayoutBuilderTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the runtime behind Assets() already
    // exists.
    LayoutBuilderTest() { game::RegisterGameFormats(Assets()); }

    engine::AssetDatabase& Assets() { return rt.Runtime().Assets(); }

    // The name serves twice: as the file's place in the temporary directory and as the name the
    // builder reports. Its stem becomes the root's name, so the default gives a root called
    // "test".
    GameObject& Build(const MapText& map, const std::string& name = "maps/test.tmj")
    {
        return LayoutBuilder::LoadFile(Assets(), dir.Write(name, map.Json()), name);
    }

    // Every object below the root: name, layer, local position and component types.
    static std::string Describe(const GameObject& root)
    {
        // Visits the root's direct children in order, so two layouts give the same text only if
        // their order matches too. The root's own name is left out, which lets maps with different
        // file names be compared.
        std::ostringstream out;
        for (const engine::Transform* child : root.GetTransform().Children()) {
            const GameObject& o = child->GetGameObject();
            const Vec3 p = child->LocalPosition();
            out << o.Name() << " " << o.Layer() << " " << p.x << "," << p.y << "," << p.z;
            for (const auto& c : o.Components()) out << " " << c->ComponentType().Name;
            out << "\n";
        }
        return out.str();
    }

    // Finds direct children whose name starts with the prefix and keeps their order, which the
    // tests rely on when they index the result.
    static std::vector<GameObject*> Named(const GameObject& root, const std::string& prefix)
    {
        std::vector<GameObject*> found;
        for (engine::Transform* child : root.GetTransform().Children()) {
            if (child->GetGameObject().Name().rfind(prefix, 0) == 0) found.push_back(&child->GetGameObject());
        }
        return found;
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

// Rows run from the top of the map down: '#' is an obstacle, '~' a hole, 'S' the start and 'E' the
// end. Of the 12 tiles, 11 have ground, because the one under the obstacle counts and the hole
// does not.
const std::vector<std::string> SMALL = {
    ".#..",
    "S.~E",
    "....",
};

} // namespace

TEST_F(LayoutBuilderTest, BuildsGroundObstaclesLevelPointsAndBorderPointsInLayoutSpace)
{
    GameObject& root = Build(MapText(SMALL));
    EXPECT_EQ(root.Name(), "test");
    EXPECT_EQ(root.GetTransform().Parent(), nullptr);
    // The layout is a root of the template store and not of a playing scene.
    EXPECT_EQ(&root.GetScene(), &Assets().TemplateStore());
    const auto* icon = root.GetComponent<game::LevelIcon>();
    ASSERT_NE(icon, nullptr);
    // The map sets no properties, so the icon component is there with a zero offset and no sprite.
    EXPECT_EQ(icon->Offset, Vec3());
    EXPECT_EQ(icon->LevelSprite, nullptr);

    // Column c, row r (from the top) at x = c, z = height - 1 - r.
    const auto ground = Named(root, "Ground");
    ASSERT_EQ(ground.size(), 11u);
    // Column 0, row 0 of a map 3 rows high: z = 3 - 1 - 0 = 2.
    EXPECT_EQ(ground[0]->GetTransform().LocalPosition(), Vec3(0, 0, 2));
    EXPECT_EQ(ground[4]->GetTransform().LocalPosition(), Vec3(0, 0, 1)); // row 1 starts after the four of row 0
    // Row 0 gives four blocks and row 1 three because of its hole, so indices 7 to 10 are row 2
    // and the last one is column 3 at z = 0.
    EXPECT_EQ(ground[10]->GetTransform().LocalPosition(), Vec3(3, 0, 0));
    for (const GameObject* block : ground) {
        EXPECT_EQ(block->Layer(), engine::Layers::NameToLayer("MapBlock"));
        EXPECT_EQ(block->GetTransform().LocalScale(), Vec3(1, 1, 1));
        ASSERT_NE(block->GetComponent<engine::BoxCollider>(), nullptr);
        EXPECT_EQ(block->GetComponent<engine::BoxCollider>()->Size(), Vec3(1, 1, 1));
        const auto* renderer = block->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->MeshData->Path(), "meshes/Cube.json");
        EXPECT_EQ(renderer->SharedMaterial()->Path(), "materials/Ground.json");
    }

    const auto obstacles = Named(root, "Obstacle");
    ASSERT_EQ(obstacles.size(), 1u);
    // The '#' in column 1 of row 0 lands at x = 1, z = 2, one unit above the ground block that is
    // kept beneath it.
    EXPECT_EQ(obstacles[0]->GetTransform().LocalPosition(), Vec3(1, 1, 2));
    EXPECT_EQ(obstacles[0]->Layer(), engine::Layers::NameToLayer("Obstacle"));
    EXPECT_NE(obstacles[0]->GetComponent<game::WorldObject>(), nullptr);
    EXPECT_EQ(obstacles[0]->GetComponent<engine::BoxCollider>()->Size(), Vec3(1, 1, 1));
    EXPECT_NE(obstacles[0]->GetComponent<engine::MeshRenderer>(), nullptr);

    std::vector<game::LevelPoint*> points;
    root.GetComponentsInChildren(points, true);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0]->PointType(), game::LevelTypePoint::START_POINT);
    // Both markers are in row 1, so z = 3 - 1 - 1 = 1. They are placed half a unit above the
    // ground blocks' own positions.
    EXPECT_EQ(points[0]->GetTransform().LocalPosition(), Vec3(0, 0.5f, 1));
    EXPECT_EQ(points[1]->PointType(), game::LevelTypePoint::END_POINT);
    EXPECT_EQ(points[1]->GetTransform().LocalPosition(), Vec3(3, 0.5f, 1));

    std::vector<game::BorderPoint*> borders;
    root.GetComponentsInChildren(borders, true);
    ASSERT_EQ(borders.size(), 2u);
    // Border points have no character in the map. They sit at opposite corners: (0, 0) and (width
    // - 1, height - 1), which is (3, 2) here.
    EXPECT_EQ(borders[0]->GetTransform().LocalPosition(), Vec3(0, 0, 0));
    EXPECT_EQ(borders[1]->GetTransform().LocalPosition(), Vec3(3, 0, 2));
}

TEST_F(LayoutBuilderTest, PlainBase64AndZlibDataAndFlipFlagsGiveTheSameLayout)
{
    // Each layout is turned into text as soon as it is built, and the uncompressed list of numbers
    // serves as the reference for the other encodings.
    const std::string plain = Describe(Build(MapText(SMALL), "maps/plain.tmj"));
    EXPECT_EQ(Describe(Build(MapText(SMALL).WithEncoding(MapText::Encoding::BASE64), "maps/base64.tmj")), plain);
    EXPECT_EQ(Describe(Build(MapText(SMALL).WithEncoding(MapText::Encoding::ZLIB), "maps/zlib.tmj")), plain);
    // Tiled keeps a tile's flips in the top bits of its id. The builder has to mask them off, or a
    // flipped tile would not be recognised as the same one.
    EXPECT_EQ(Describe(Build(MapText(SMALL).WithEncoding(MapText::Encoding::ZLIB).WithFlipFlags(), "maps/flipped.tmj")),
              plain);
}

TEST_F(LayoutBuilderTest, MapPropertiesFillTheLevelIcon)
{
    // offsetY is given as an int on purpose: whole numbers are accepted where a float is expected,
    // and -2 becomes -2.0f. A string in the same place is an error, as the fault cases show.
    const std::string properties = R"([{"name": "icon", "type": "string", "value": "sprites/Circle.png"},
        {"name": "offsetX", "type": "float", "value": 1.5}, {"name": "offsetY", "type": "int", "value": -2},
        {"name": "offsetZ", "type": "float", "value": 0.25}])";
    const auto* icon = Build(MapText(SMALL).WithMapProperties(properties)).GetComponent<game::LevelIcon>();
    ASSERT_NE(icon->LevelSprite, nullptr);
    EXPECT_EQ(icon->LevelSprite->Path(), "sprites/Circle.png");
    EXPECT_EQ(icon->Offset, Vec3(1.5f, -2.0f, 0.25f));
}

TEST_F(LayoutBuilderTest, MapPropertiesPickTheGroundAndObstaclePieces)
{
    // Swapped on purpose: the obstacle piece carries a WorldObject, the ground piece none.
    const std::string properties = R"([{"name": "groundPiece", "type": "string", "value": "maps/pieces/Obstacle.json"},
        {"name": "obstaclePiece", "type": "string", "value": "maps/pieces/Ground.json"}])";
    GameObject& root = Build(MapText(SMALL).WithMapProperties(properties));
    // Names follow the layer and not the piece that was copied, so the counts stay at 11 and 1
    // although the pieces are swapped.
    const std::vector<GameObject*> ground = Named(root, "Ground ");
    const std::vector<GameObject*> obstacles = Named(root, "Obstacle ");
    ASSERT_EQ(ground.size(), 11u);
    ASSERT_EQ(obstacles.size(), 1u);
    for (const GameObject* tile : ground) EXPECT_NE(tile->GetComponent<game::WorldObject>(), nullptr) << tile->Name();
    EXPECT_EQ(obstacles[0]->GetComponent<game::WorldObject>(), nullptr) << "a copy of the ground piece";
}

TEST_F(LayoutBuilderTest, MapsUnderAssetsLoadAsTemplates)
{
    GameObject& root = Assets().LoadTemplate("maps/Level1-1.tmj");
    EXPECT_EQ(root.Name(), "Level1-1");
    // The addresses are compared, so a second load must return the very same object and not an
    // equal copy.
    EXPECT_EQ(&Assets().LoadTemplate("maps/Level1-1.tmj"), &root); // loaded once

    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TIDEWELL_ASSETS_DIR) / "maps")) {
        // The iterator also yields subfolders and other kinds of file, which are not maps.
        if (entry.path().extension() != ".tmj") continue;
        const std::string path = "maps/" + entry.path().filename().string();
        SCOPED_TRACE(path);
        const GameObject& layout = Assets().LoadTemplate(path);
        std::vector<game::LevelPoint*> points;
        layout.GetComponentsInChildren(points, true);
        int starts = 0, ends = 0;
        // The conditional yields one of the two counters itself, and the increment applies to that
        // one. Every point that is not a start is counted as an end.
        for (const auto* p : points) (p->PointType() == game::LevelTypePoint::START_POINT ? starts : ends)++;
        EXPECT_EQ(starts, 1);
        // The hub's portals stand in its scene; the endless arena has no exit.
        const bool arena = path == "maps/Hub.tmj" || path == "maps/Arena.tmj";
        EXPECT_EQ(ends, arena ? 0 : 1);
        std::vector<game::BorderPoint*> borders;
        layout.GetComponentsInChildren(borders, true);
        EXPECT_EQ(borders.size(), 2u);
    }
}

TEST_F(LayoutBuilderTest, ANewMarkerClassIsOneRegisteredBuilder)
{
    // The game's level points, which every map needs, and a new class.
    game::MarkerRegistry registry;
    // The builders are taken over from the game's shared registry into a local one, so the new
    // class can be added without changing what other tests see.
    for (const char* point : {"start", "end"}) registry.Register(point, *game::MarkerRegistry::Instance().Find(point));
    // A marker builder gets the map object and the layout under construction. It creates its
    // object in the template store as a child of the layout's root, so that the object belongs to
    // the layout. The values passed last to the property calls, 2.0f and "Beacon", apply when the
    // map does not set them.
    registry.Register("beacon", [](const engine::TiledMap::Object& object, LayoutBuilder& layout) {
        const engine::Vec2i tile = layout.TileOf(object);
        GameObject& beacon = layout.Assets().TemplateStore().CreateUnsynced("Beacon", &layout.Root().GetTransform());
        beacon.GetTransform().SetLocalPosition(layout.TilePosition(tile, layout.FloatProperty(object, "height", 2.0f)));
        beacon.SetName(layout.StringProperty(object, "label", "Beacon"));
    });
    // A class can be registered only once; a second builder for the same name throws instead of
    // replacing the first.
    EXPECT_THROW(registry.Register("beacon", [](const engine::TiledMap::Object&, LayoutBuilder&) {}), std::logic_error);
    EXPECT_NE(game::MarkerRegistry::Instance().Find("start"), nullptr);
    EXPECT_NE(game::MarkerRegistry::Instance().Find("end"), nullptr);

    // A rectangle marks the tile under its centre.
    const std::string objects = R"({"id": 9, "name": "b", "class": "beacon", "x": 20, "y": 4, "width": 24, "height": 8,
        "properties": [{"name": "height", "type": "float", "value": 3}, {"name": "label", "type": "string", "value": "Tall"}]})";
    const MapText text = MapText({"S...", "....", "...E"}).WithObjects(objects);
    const engine::TiledMap map = engine::TiledMap::Parse(text.Json(), "maps/beacon.tmj");
    GameObject& root = LayoutBuilder(Assets(), map, registry).Build("Beacons");
    const engine::Transform* beacon = root.GetTransform().Find("Tall");
    ASSERT_NE(beacon, nullptr);
    // The centre is at x = 20 + 24 / 2 = 32 and y = 4 + 8 / 2 = 8. With 16-pixel tiles that is
    // column 2, row 0, hence z = 3 - 1 - 0 = 2. The rectangle's corner at x = 20 would have given
    // column 1. The y of 3 is the "height" property, used instead of the default 2.
    EXPECT_EQ(beacon->LocalPosition(), Vec3(2, 3, 2));

    // The game's markers it was not given are unknown to this registry.
    const MapText withSpawner = MapText({"S..", "..E"}).WithObjects(
        R"({"id": 9, "name": "", "type": "spawner", "point": true, "x": 8, "y": 24})");
    const engine::TiledMap map2 = engine::TiledMap::Parse(withSpawner.Json(), "maps/spawner.tmj");
    try {
        LayoutBuilder(Assets(), map2, registry).Build("x");
        // Reached only if the build did not throw. Without it a map that loads by mistake would
        // let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const LoadError& e) {
        // The known classes are listed alphabetically, not in the order they were registered. The
        // object's name is empty, so only its id is shown.
        EXPECT_EQ(std::string(e.what()),
                  "maps/spawner.tmj: object 9: unknown marker class \"spawner\" (known: \"beacon\", \"end\", \"start\")");
    }
}

TEST_F(LayoutBuilderTest, FaultsNameTheMapAndTheLayerOrObject)
{
    // The hole is at column 1, row 1 and the obstacle at column 2, row 1, so pixel positions (24,
    // 24) and (40, 24) hit them. The map has no start or end of its own, so the marker faults must
    // be reported before the missing ones are.
    const auto withObject = [](const std::string& object) {
        return MapText({"....", ".~#.", "...."}).WithObjects(object);
    };
    const auto withProperties = [](const std::string& properties) {
        return MapText(SMALL).WithMapProperties(properties);
    };
    // A 4 x 3 map of the given tile layers.
    const auto rawMap = [](const std::string& layers) {
        // Written by hand so that a layer can be left out, misnamed or given too few tiles. The
        // size stays 4 x 3, so 12 tiles are expected.
        return R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 3, "tilewidth": 16,
                   "tileheight": 16, "layers": [)" +
               layers + "]}";
    };
    const auto tileLayer = [](const std::string& name, const std::string& data) {
        return R"({"name": ")" + name + R"(", "type": "tilelayer", "data": [)" + data + "]}";
    };
    // A complete ground layer, so that the extra layer beside it is the only fault in the map.
    const std::string allGround = tileLayer("ground", "1,1,1,1, 1,1,1,1, 1,1,1,1");
    std::string isometric = MapText(SMALL).Json();
    // "orthogonal" is 10 characters long, so exactly that word is swapped.
    isometric.replace(isometric.find("orthogonal"), 10, "isometric");

    struct Case {
        const char* What;
        std::string Json;
        // The text is compared whole, so a change to any message has to be made here too.
        std::string Message; // after "maps/bad.tmj: "
    };
    // Each map should fail for the reason given and no other. Four columns of 16 pixels cover x =
    // 0 to 63, so a marker at x = 64 is the first one outside; -1e30 does not fit an int, so the
    // range has to be checked before the position is converted to a tile. In the obstacle case the
    // 2 and the ground's 0 are both the seventh value: row 1, column 2. The lists of known classes
    // come from the registry, so adding a marker class does not break these cases.
    const std::vector<Case> cases = {
        {"no ground layer", rawMap(tileLayer("obstacles", "0,0,0,0, 0,0,0,0, 0,0,0,0")),
         "map: no tile layer named \"ground\""},
        {"unknown tile layer", rawMap(allGround + "," + tileLayer("grass", "0,0,0,0, 0,0,0,0, 0,0,0,0")),
         "layer \"grass\": unknown tile layer; a stage map has \"ground\" and \"obstacles\""},
        {"empty ground", MapText({"~~", "~~"}).Json(),
         "layer \"ground\": the layer has no tiles; a stage needs ground"},
        {"short ground data", rawMap(tileLayer("ground", "1,1,1,1, 1,1,1,1, 1,1,1")),
         "layer \"ground\": data has 11 tiles, expected 12"},
        {"obstacle over a hole",
         rawMap(tileLayer("ground", "1,1,1,1, 1,1,0,1, 1,1,1,1") + "," +
                tileLayer("obstacles", "0,0,0,0, 0,0,2,0, 0,0,0,0")),
         "layer \"obstacles\": the obstacle at column 2, row 1 has no ground below it"},
        {"isometric", isometric, "map: orientation \"isometric\" is not supported; stage maps are orthogonal"},
        {"misspelt marker class",
         withObject(R"({"id": 7, "name": "spawn", "type": "spwner", "point": true, "x": 8, "y": 8})").Json(),
         "object 7 (\"spawn\"): unknown marker class \"spwner\" (known: " + game::MarkerRegistry::Instance().ClassList() + ")"},
        {"no marker class", withObject(R"({"id": 7, "name": "", "point": true, "x": 8, "y": 8})").Json(),
         "object 7: no marker class; set the object's class to one of " + game::MarkerRegistry::Instance().ClassList()},
        {"marker off the map", withObject(R"({"id": 7, "type": "start", "point": true, "x": 64, "y": 8})").Json(),
         "object 7: stands outside the map"},
        {"marker far off the map",
         withObject(R"({"id": 7, "type": "start", "point": true, "x": -1e30, "y": 8})").Json(),
         "object 7: stands outside the map"},
        {"start over a hole", withObject(R"({"id": 7, "type": "start", "point": true, "x": 24, "y": 24})").Json(),
         "object 7: stands over a hole; \"start\" markers need ground"},
        {"end on an obstacle", withObject(R"({"id": 7, "type": "end", "point": true, "x": 40, "y": 24})").Json(),
         "object 7: stands on an obstacle; \"end\" markers need open ground"},
        {"start as a polyline",
         withObject(R"({"id": 7, "type": "start", "x": 8, "y": 8, "polyline": [{"x": 0, "y": 0}, {"x": 16, "y": 0}]})")
             .Json(),
         "object 7: \"start\" markers are points or rectangles"},
        {"rotated start",
         withObject(R"({"id": 7, "type": "start", "x": 0, "y": 0, "width": 16, "height": 16, "rotation": 45})").Json(),
         "object 7: \"start\" markers must not be rotated"},
        {"property the marker has not",
         withObject(R"({"id": 7, "type": "start", "point": true, "x": 8, "y": 8,
                        "properties": [{"name": "speed", "type": "float", "value": 2}]})")
             .Json(),
         "object 7, property \"speed\": not a property of marker class \"start\""},
        {"misspelt map property", withProperties(R"([{"name": "offsetx", "type": "float", "value": 1}])").Json(),
         "map, property \"offsetx\": unknown map property; a stage map has \"icon\", \"kind\", \"groundPiece\", "
         "\"obstaclePiece\", \"offsetX\", \"offsetY\" and \"offsetZ\""},
        {"offset as text", withProperties(R"([{"name": "offsetX", "type": "string", "value": "1"}])").Json(),
         "map, property \"offsetX\": expected a float property, not string"},
        {"icon as a file property",
         withProperties(R"([{"name": "icon", "type": "file", "value": "../sprites/a.png"}])").Json(),
         "map, property \"icon\": expected a string property, not file"},
        {"missing icon", withProperties(R"([{"name": "icon", "type": "string", "value": "sprites/Nope.png"}])").Json(),
         "map, property \"icon\": no such asset file: sprites/Nope.png"},
        {"icon outside assets",
         withProperties(R"([{"name": "icon", "type": "string", "value": "../secret.png"}])").Json(),
         "map, property \"icon\": asset path \"../secret.png\" leaves assets/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            // Every case overwrites the same file. The name on disk differs from the one passed
            // in, so the checks below show that errors carry the passed name and not the real
            // path.
            LayoutBuilder::LoadFile(Assets(), dir.Write("bad.tmj", c.Json), "maps/bad.tmj");
            ADD_FAILURE() << "no error";
        } catch (const LoadError& e) {
            EXPECT_EQ(e.File(), "maps/bad.tmj");
            EXPECT_EQ(std::string(e.what()), "maps/bad.tmj: " + c.Message);
        }
    }
}

TEST_F(LayoutBuilderTest, AFailedBuildLeavesNothingInTheStore)
{
    Build(MapText(SMALL)); // the pieces are loaded and kept
    const engine::Scene& store = Assets().TemplateStore();
    // Taken after the good build. Counted earlier, the pieces that build loads, and its layout,
    // would look like leftovers.
    const size_t objects = store.ObjectCount();
    const size_t roots = store.Roots().size();
    // The fault is found after the ground and obstacles are built.
    const MapText bad = MapText(SMALL).WithObjects(R"({"id": 50, "type": "spwner", "point": true, "x": 8, "y": 8})");
    EXPECT_THROW(Build(bad, "maps/bad.tmj"), LoadError);
    EXPECT_EQ(store.ObjectCount(), objects);
    // Roots are compared as well as objects, since a half-built layout left behind would stand in
    // the store as one more root.
    EXPECT_EQ(store.Roots().size(), roots);
}

TEST_F(LayoutBuilderTest, StageMapsNeedAStartAndAnEndAndArenasAStartOnly)
{
    // Builds the property list for one "kind" value, so that valid and unknown kinds take the same
    // path.
    const auto kind = [](const char* value) {
        return std::string(R"([{"name": "kind", "type": "string", "value": ")") + value + "\"}]";
    };
    struct Case {
        const char* What;
        MapText Map;
        std::string Message; // empty: the map loads
    };
    // Leaving "kind" out means the same as "stage". A second start is accepted, but a missing one
    // is refused for both kinds. The end is required in a stage and forbidden in an arena, where
    // the error points at the marker itself: the 'E' is object 2.
    const std::vector<Case> cases = {
        {"stage", MapText({"S..", "..E"}), ""},
        {"stage said so", MapText({"S..", "..E"}).WithMapProperties(kind("stage")), ""},
        {"stage with two starts (the last one wins)", MapText({"S.S", "..E"}), ""},
        {"arena", MapText({"S..", "..."}).WithMapProperties(kind("arena")), ""},
        {"stage without a start", MapText({"...", "..E"}),
         "map: no \"start\" marker; the player needs a place to start"},
        {"stage without an end", MapText({"S..", "..."}),
         "map: no \"end\" marker; a stage needs its exit portal (an endless arena says \"kind\" = \"arena\")"},
        {"arena without a start", MapText({"...", "..."}).WithMapProperties(kind("arena")),
         "map: no \"start\" marker; the player needs a place to start"},
        {"arena with an end", MapText({"S..", "..E"}).WithMapProperties(kind("arena")),
         "object 2: an arena has no \"end\" marker"},
        {"unknown kind", MapText({"S..", "..E"}).WithMapProperties(kind("race")),
         "map, property \"kind\": \"race\" is not a kind of map; use \"stage\" or \"arena\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        try {
            LayoutBuilder::LoadFile(Assets(), dir.Write("points.tmj", c.Map.Json()), "maps/points.tmj");
            // Reached when the map loaded, which is right only for cases with an empty message. If
            // such a case throws instead, the comparison in the handler fails and prints the
            // error.
            EXPECT_EQ(c.Message, "") << "loaded";
        } catch (const LoadError& e) {
            EXPECT_EQ(std::string(e.what()), "maps/points.tmj: " + c.Message);
        }
    }
}
