/*
 * Loads small tile maps holding a single "pot" marker and checks the PotObject that LayoutBuilder
 * makes of it, or the error it reports. Pot writes the marker as JSON, Build puts it into a map
 * file in a temporary directory and loads that file. The good cases look at position and bonuses,
 * the bad ones at the text of the load error.
 */
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"
#include "game/world/BonusObject.h"
#include "game/world/PotObject.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/LoadErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LayoutBuilder;
using game::PotObject;
using testing_support::MapText;

namespace {

// Tile (c, r) of the 5 x 3 map below stands at layout-local x = c, z = 2 - r.
const std::vector<std::string> ROWS = {
    "S....",
    ".~.#.",
    "E....",
};

// Map objects are measured in pixels, and a tile is 16 wide, so the marker is put at the tile's
// middle: column 2 gives x = 2 * 16 + 8 = 40. The properties are pasted in as raw JSON and must be
// a complete array.
std::string Pot(int c, int r, const std::string& properties = "[]")
{
    return R"({"id": 9, "name": "urn", "type": "pot", "point": true, "x": )" + std::to_string(c * 16 + 8) +
           ", \"y\": " + std::to_string(r * 16 + 8) + R"(, "properties": )" + properties + "}";
}

// An empty bonus slot is listed as "none", so it shows up in a comparison instead of being
// dereferenced.
std::vector<std::string> BonusNames(const PotObject& pot)
{
    std::vector<std::string> names;
    for (const auto& bonus : pot.Bonuses()) names.push_back(bonus ? bonus->GetGameObject().Name() : "none");
    return names;
}

class PotMarkerTest : public ::testing::Test {
protected:
    // The formats must be registered before the first load in a test.
    PotMarkerTest() { game::RegisterGameFormats(rt.Runtime().Assets()); }

    // Writes the same file name each time, so a test can build repeatedly. The result is null if
    // the layout has no pot.
    PotObject* Build(const std::string& objects)
    {
        const MapText map = MapText(ROWS).WithObjects(objects);
        engine::GameObject& layout =
            LayoutBuilder::LoadFile(rt.Runtime().Assets(), dir.Write("maps/p.tmj", map.Json()), "maps/p.tmj");
        return layout.GetComponentInChildren<PotObject>(true);
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

// Tile (2, 0) gives x = 2 and z = 2 - 0 = 2. Without a "bonuses" property the template's four
// entries stay; with one they are replaced, not extended. The list is split at semicolons, with or
// without a space after them, and keeps duplicates.
TEST_F(PotMarkerTest, APotStandsOnItsTileWithTheTemplatesBonusesOrItsOwn)
{
    PotObject* pot = Build(Pot(2, 0));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(pot->GetTransform().Position(), engine::Vec3(2.0f, 1.1f, 2.0f)) << "its middle, 0.6 above the ground";
    EXPECT_EQ(BonusNames(*pot), (std::vector<std::string>{"Coin", "Coin", "Gem", "Health"}));

    pot = Build(Pot(4, 2, R"([{"name": "bonuses", "type": "string",
        "value": "templates/pickups/Gem.json; templates/pickups/Gem.json;templates/pickups/Health.json"}])"));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(BonusNames(*pot), (std::vector<std::string>{"Gem", "Gem", "Health"})) << "listed twice, twice as likely";
}

// The first two pots stand on the hole and the obstacle. The others use the open tile (2, 1), so
// that only their property can be at fault.
TEST_F(PotMarkerTest, BadPotsNameTheMapTheObjectAndTheProblem)
{
    const std::pair<std::string, std::string> cases[] = {
        {Pot(1, 1), "a pot stands over the hole at column 1, row 1; a pot needs open ground"},
        {Pot(3, 1), "a pot stands on the obstacle at column 3, row 1; a pot needs open ground"},
        {Pot(2, 1, R"([{"name": "bonuses", "type": "string", "value": "templates/mobs/Grunt.json"}])"),
         "\"templates/mobs/Grunt.json\" is not a bonus template"},
        {Pot(2, 1, R"([{"name": "bonuses", "type": "string", "value": "templates/pickups/Ruby.json"}])"),
         "property \"bonuses\": no such asset file: templates/pickups/Ruby.json"},
        {Pot(2, 1, R"([{"name": "template", "type": "string", "value": "templates/Spawner.json"}])"),
         "\"templates/Spawner.json\" is not a pot template"},
        {Pot(2, 1, R"([{"name": "bonus", "type": "string", "value": "templates/pickups/Gem.json"}])"),
         "property \"bonus\": not a property of marker class \"pot\""},
    };
    for (const auto& [object, message] : cases) {
        SCOPED_TRACE(object);
        const std::string text = testing_support::LoadErrorOf([&] { Build(object); });
        // rfind with position 0 matches only at the start, so the error must open with the file
        // and the object; the problem may follow anywhere after that.
        EXPECT_EQ(text.rfind("maps/p.tmj: object 9 (\"urn\")", 0), 0u) << text;
        EXPECT_NE(text.find(message), std::string::npos) << text;
    }
}
