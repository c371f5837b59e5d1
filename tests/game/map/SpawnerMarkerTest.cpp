/*
 * Loads a 4 x 3 tile map holding one "spawner" marker and checks the MobCreator built from its
 * properties. The waves come as one string, with semicolons between the waves and each written as
 * count, template and duration. One test reads back a valid spawner, the other runs malformed
 * properties through the same Build and compares the start of the load error. The limits on counts
 * and times are pinned down by values just outside them.
 */
#include "game/flow/GameSetup.h"
#include "game/loader/LayoutBuilder.h"
#include "game/mobs/MobCreator.h"
#include "tests/game/map/MapText.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/LoadErrorOf.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::LayoutBuilder;
using game::MobCreator;
using testing_support::MapText;

namespace {

// Each test gets its own runtime and temporary directory, so neither cached assets nor map files
// carry over between tests.
class SpawnerMarkerTest : public ::testing::Test {
protected:
    SpawnerMarkerTest() { game::RegisterGameFormats(rt.Runtime().Assets()); }

    // The marker's pixel position belongs to tile (3, 2): 3 * 16 + 8 = 56 and 2 * 16 + 8 = 40.
    // Only the properties vary, given as a raw JSON array, and the id 9 and the name "gate" are
    // what the error messages quote.
    engine::GameObject& Build(const std::string& properties)
    {
        const MapText map = MapText({"S...", "....", "~..E"})
                                .WithObjects(R"({"id": 9, "name": "gate", "type": "spawner", "point": true, "x": 56, "y": 40,
                                                  "properties": )" + properties + "}");
        return LayoutBuilder::LoadFile(rt.Runtime().Assets(), dir.Write("maps/s.tmj", map.Json()), "maps/s.tmj");
    }

    testing_support::TestRuntime rt;
    testing_support::TempDir dir;
};

} // namespace

// The second wave has a count of 0, which is valid: the wave stays in the list with its duration
// but adds nothing to the total of 4 mobs.
TEST_F(SpawnerMarkerTest, PutsASpawnerWithItsWavesOnTheTile)
{
    engine::GameObject& layout = Build(R"([
        {"name": "waves", "type": "string", "value": "4 x templates/mobs/Grunt.json over 8; 0 x templates/mobs/Bat.json over 2.5"},
        {"name": "index", "type": "int", "value": 2},
        {"name": "wavesInterval", "type": "float", "value": 3.5}])");
    auto* spawner = layout.GetComponentInChildren<MobCreator>(true);
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->Index(), 2);
    EXPECT_EQ(spawner->WavesInterval(), 3.5f);
    ASSERT_EQ(spawner->Waves().size(), 2u);
    EXPECT_EQ(spawner->Waves()[0].CountMobs, 4);
    EXPECT_EQ(spawner->Waves()[0].WaveDuration, 8.0f);
    // Compares addresses: the wave must refer to the very template the asset database hands out,
    // not to a copy.
    EXPECT_EQ(spawner->Waves()[0].MobPrefab.Get(), &rt.Runtime().Assets().LoadTemplate("templates/mobs/Grunt.json"));
    EXPECT_EQ(spawner->Waves()[1].CountMobs, 0);
    EXPECT_EQ(spawner->GetMobsCount(), 4);
    // Tile (3, 2) of a 4 x 3 map: x = 3, z = 0, at the height mobs walk at.
    EXPECT_EQ(spawner->GetTransform().LocalPosition(), engine::Vec3(3.0f, 1.2f, 0.0f));
}

// Waves are numbered from 1 in the messages and quoted without the space that follows a semicolon.
// The count limit is tried with -1 and 1001. For the duration, 0 and 3601 lie just beyond the
// range, 1e39 is too large for a float, while 3e38 and 1e-45 still fit one and must be caught by
// the range check. The interval between waves has the same range. The template must exist and be a
// mob.
TEST_F(SpawnerMarkerTest, MalformedWavesNameTheObjectAndTheWave)
{
    const std::pair<std::string, std::string> cases[] = {
        {R"([])", "object 9 (\"gate\"): a spawner needs its \"waves\""},
        {R"([{"name": "waves", "type": "string", "value": "4 templates/mobs/Grunt.json over 8"}])",
         "object 9 (\"gate\"): wave 1 (\"4 templates/mobs/Grunt.json over 8\"): expected \"COUNT x TEMPLATE over SECONDS\""},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 2; -1 x templates/mobs/Bat.json over 2"}])",
         "object 9 (\"gate\"): wave 2 (\"-1 x templates/mobs/Bat.json over 2\"): the count must be a whole number from 0 to 1000"},
        {R"([{"name": "waves", "type": "string", "value": "1001 x templates/mobs/Bat.json over 2"}])",
         "object 9 (\"gate\"): wave 1 (\"1001 x templates/mobs/Bat.json over 2\"): the count must be a whole number from 0 to 1000"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 1e39"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Grunt.json over 1e39\"): the duration must be a number of seconds from 0.1 to 3600"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 0"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Grunt.json over 0\"): the duration must be a number of seconds from 0.1 to 3600"},
        // A wave that never ends, or one so short its timers' rates are infinite.
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 3e38"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Grunt.json over 3e38\"): the duration must be a number of seconds from 0.1 to 3600"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 1e-45"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Grunt.json over 1e-45\"): the duration must be a number of seconds from 0.1 to 3600"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 3601"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Grunt.json over 3601\"): the duration must be a number of seconds from 0.1 to 3600"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 3"}, {"name": "wavesInterval", "type": "float", "value": 1e-45}])",
         "object 9 (\"gate\"): \"wavesInterval\" must be 0.1 to 3600 seconds"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Grunt.json over 3"}, {"name": "wavesInterval", "type": "float", "value": 3e38}])",
         "object 9 (\"gate\"): \"wavesInterval\" must be 0.1 to 3600 seconds"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/mobs/Gruntt.json over 3"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/mobs/Gruntt.json over 3\"): no such asset file: templates/mobs/Gruntt.json"},
        {R"([{"name": "waves", "type": "string", "value": "2 x templates/Spawner.json over 3"}])",
         "object 9 (\"gate\"): wave 1 (\"2 x templates/Spawner.json over 3\"): \"templates/Spawner.json\" is not a mob template"},
        {R"([{"name": "waves", "type": "string", "value": "1 x templates/mobs/Bat.json over 3"}, {"name": "speed", "type": "int", "value": 3}])",
         "object 9 (\"gate\")"},
    };
    // A message is compared as a prefix, so the last case, with its unknown property "speed",
    // fixes only the file and the object and leaves the rest of the wording open.
    for (const auto& [properties, message] : cases) {
        // Prints the properties with a failure, as the cases share one assertion.
        SCOPED_TRACE(properties);
        const std::string text = testing_support::LoadErrorOf([&] { Build(properties); });
        EXPECT_EQ(text.rfind("maps/s.tmj: " + message, 0), 0u) << text;
    }
}
