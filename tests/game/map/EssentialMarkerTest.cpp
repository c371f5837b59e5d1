/*
 * Checks how essential markers in a tile map become standing or travelling objects. At and Route
 * write the marker's JSON from tile coordinates, Build places it in the 6 x 5 map and loads that
 * through LayoutBuilder, and the tests read the result back in world units. A point gives an
 * essential without a controller, while a polyline gives a controller whose children are the
 * route's points. Faulty routes must fail to load with an error that names the map, the object and
 * the problem.
 */
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"
#include "game/world/EssentialController.h"
#include "game/world/EssentialObject.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/LoadErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::EssentialController;
using game::EssentialObject;
using game::LayoutBuilder;
using testing_support::MapText;

namespace {

// Tile (c, r) of the 6 x 5 map below stands at layout-local x = c, z = 4 - r.
const std::vector<std::string> ROWS = {
    "S.....",
    "......",
    ".~....",
    "...#..",
    "E.....",
};

// Gives the centre of a tile in pixels, as the rest of a member list that the caller has opened
// with "x": tile (4, 0) becomes 72, "y": 8.
std::string At(int c, int r) { return std::to_string(c * 16 + 8) + ", \"y\": " + std::to_string(r * 16 + 8); }

// A polyline through tiles, its first vertex at the object's position.
std::string Route(const std::vector<std::pair<int, int>>& tiles, const std::string& properties = "[]")
{
    std::string points;
    for (const auto& [c, r] : tiles) {
        if (!points.empty()) points += ", ";
        // Vertices are offsets from the object's own position, not map coordinates. The tiles (0,
        // 1), (5, 1), (5, 4) give (0, 0), (80, 0), (80, 48).
        points += "{\"x\": " + std::to_string((c - tiles[0].first) * 16) + ", \"y\": " + std::to_string((r - tiles[0].second) * 16) + "}";
    }
    // An empty route has no first tile to read, so the object is put on tile (0, 0). This lets the
    // error test write a polyline without points.
    const auto [c0, r0] = tiles.empty() ? std::pair<int, int>{0, 0} : tiles[0];
    // The id 9 and the name "cart" are part of the error prefix checked in the last test, so they
    // have to change together.
    return R"({"id": 9, "name": "cart", "type": "essential", "x": )" + At(c0, r0) + R"(, "polyline": [)" + points +
           R"(], "properties": )" + properties + "}";
}

class EssentialMarkerTest : public ::testing::Test {
protected:
    // Registered here so that the formats are known before a test's first Build.
    EssentialMarkerTest() { game::RegisterGameFormats(rt.Runtime().Assets()); }

    // The objects text goes into the map as it is, and "maps/e.tmj" is the name that load errors
    // must begin with.
    engine::GameObject& Build(const std::string& objects)
    {
        const MapText map = MapText(ROWS).WithObjects(objects);
        return LayoutBuilder::LoadFile(rt.Runtime().Assets(), dir.Write("maps/e.tmj", map.Json()), "maps/e.tmj");
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

TEST_F(EssentialMarkerTest, APointIsAStandingEssentialOnItsTile)
{
    engine::GameObject& layout =
        Build(R"({"id": 9, "name": "light", "type": "essential", "point": true, "x": )" + At(4, 0) + "}");
    auto* essential = layout.GetComponentInChildren<EssentialObject>(true);
    ASSERT_NE(essential, nullptr);
    EXPECT_EQ(layout.GetComponentInChildren<EssentialController>(true), nullptr) << "the lighthouse stands";
    // Tile (4, 0) stands at x = 4, z = 4 - 0 = 4, with the essential at y = 0.5.
    EXPECT_EQ(essential->GetTransform().Position(), engine::Vec3(4.0f, 0.5f, 4.0f));
}

TEST_F(EssentialMarkerTest, APolylineIsARouteWithItsSpeedAndPauses)
{
    // startDelay is written as an int here while the other two are floats; both spellings of a
    // number have to be accepted.
    engine::GameObject& layout = Build(Route({{0, 1}, {5, 1}, {5, 4}}, R"([
        {"name": "speed", "type": "float", "value": 3}, {"name": "startDelay", "type": "int", "value": 0},
        {"name": "pointDelay", "type": "float", "value": 2.5}])"));
    auto* controller = layout.GetComponentInChildren<EssentialController>(true);
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->Speed(), 3.0f);
    EXPECT_EQ(controller->StartDelay(), 0.0f);
    EXPECT_EQ(controller->PointDelay(), 2.5f);
    const engine::Transform& route = controller->GetTransform();
    // The count is asserted first because the lines below fetch the children by index. They must
    // keep the order of the vertices.
    ASSERT_EQ(route.ChildCount(), 3u);
    EXPECT_EQ(route.GetChild(0)->Position(), engine::Vec3(0.0f, 0.5f, 3.0f));
    EXPECT_EQ(route.GetChild(1)->Position(), engine::Vec3(5.0f, 0.5f, 3.0f));
    // The last tile (5, 4) is in the bottom row, so z = 4 - 4 = 0.
    EXPECT_EQ(route.GetChild(2)->Position(), engine::Vec3(5.0f, 0.5f, 0.0f));
}

TEST_F(EssentialMarkerTest, AFlyingEssentialMayCrossHoles)
{
    // The leg along row 2 passes over the hole at column 1. The same route without "flying" is
    // refused in the table below.
    engine::GameObject& layout = Build(Route({{0, 2}, {4, 2}}, R"([{"name": "flying", "type": "bool", "value": true}])"));
    ASSERT_NE(layout.GetComponentInChildren<EssentialController>(true), nullptr);
}

TEST_F(EssentialMarkerTest, BadRoutesNameTheMapTheObjectAndTheProblem)
{
    // Route points are numbered from 1 in the messages. A hole under a point and a hole under the
    // leg between two good points give different errors: (1, 2) is itself the hole, while (0, 2)
    // to (4, 2) only passes over it. The delay of 3601 is just past the limit, and 3e38 is still a
    // finite float, so a check for infinity alone would let it through.
    const std::pair<std::string, std::string> cases[] = {
        {Route({}), "the route has no points"},
        {Route({{0, 1}, {12, 1}}), "route point 2 lies outside the map"},
        {Route({{0, 1}, {1, 2}}), "route point 2 is over a hole at column 1, row 2; a walking essential needs ground"},
        {Route({{0, 2}, {4, 2}}), "the leg from route point 1 to route point 2 is over a hole at column 1, row 2"},
        {Route({{3, 1}, {3, 4}}), "the leg from route point 1 to route point 2 runs into the obstacle at column 3, row 3"},
        {Route({{0, 1}, {2, 1}}, R"([{"name": "speed", "type": "float", "value": 0}])"), "\"speed\" must be above 0"},
        // A route that would never set off or never leave a point.
        {Route({{0, 1}, {2, 1}}, R"([{"name": "startDelay", "type": "float", "value": 3e38}])"),
         "\"startDelay\" and \"pointDelay\" must be 0 to 3600 seconds"},
        {Route({{0, 1}, {2, 1}}, R"([{"name": "pointDelay", "type": "float", "value": 3601}])"),
         "\"startDelay\" and \"pointDelay\" must be 0 to 3600 seconds"},
        {Route({{0, 1}, {2, 1}}, R"([{"name": "template", "type": "string", "value": "templates/essentials/Lighthouse.json"}])"),
         "\"templates/essentials/Lighthouse.json\" has no EssentialController, so it cannot travel a route"},
        {Route({{0, 1}, {2, 1}}, R"([{"name": "template", "type": "string", "value": "templates/Spawner.json"}])"),
         "\"templates/Spawner.json\" is not an essential template"},
        {Route({{0, 1}, {2, 1}}, R"([{"name": "pause", "type": "float", "value": 1}])"), "property \"pause\": not a property"},
    };
    for (const auto& [object, message] : cases) {
        SCOPED_TRACE(object);
        // A route that loads without an error fails the checks below, since the text then lacks
        // the expected parts.
        const std::string text = testing_support::LoadErrorOf([&] { Build(object); });
        // Searching backwards from position 0 can match only at the very start, so the message has
        // to begin with the map and the object, not just mention them.
        EXPECT_EQ(text.rfind("maps/e.tmj: object 9 (\"cart\")", 0), 0u) << text;
        EXPECT_NE(text.find(message), std::string::npos) << text;
    }
}
