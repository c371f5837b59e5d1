/*
 * Builds small stage maps and level lists as text, writes them into a temporary assets folder and
 * runs game::CheckLevelData on the list it loads back. One test expects two valid levels to pass.
 * The table test spoils one stage, or the number of stages, per case and expects a LoadError
 * naming the place and the problem. The last test runs the whole program on copied assets with one
 * stage too many and expects it to stop before it creates its data directory.
 */
#include "engine/platform/Runtime.h"
#include "engine/content/AssetDatabase.h"
#include "engine/reflect/LoadError.h"
#include "game/flow/GameSetup.h"
#include "game/services/LevelData.h"
#include "tests/support/StageFixture.h"
#include "tests/support/ToolRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testing_support::StageFixture;

namespace {

const std::vector<std::string> FIELD = {".S....E.", "........"};
const std::string WAVE = "1 x templates/mobs/Grunt.json over 5";

std::string Stage(const std::string& spawners, bool tutorial)
{
    std::string objects = StageFixture::Lighthouse(10, 3, 1) + ", " + spawners;
    if (tutorial) objects += ", " + StageFixture::Tutorial(11, 4, 0, "templates/towers/Axe.json");
    return StageFixture::Map(FIELD, objects);
}
// The default argument reads WAVE at the time of the call, so WAVE must stay defined above the
// constants below that call this. With id % 2, ids 20 and 21 pass 0 and 1, so two spawners of one
// stage differ there too.
std::string Spawner(int id, int index, const std::string& waves = WAVE)
{
    return StageFixture::Spawner(id, 7, id % 2, index, waves);
}
const std::string GOOD_FIRST = Stage(Spawner(20, 0) + ", " + Spawner(21, 1), true);
// A lone spawner of index 1 without a tutorial mark is valid on the second level; on the first
// level the missing mark would be refused.
const std::string GOOD = Stage(Spawner(20, 1), false);

// Writes a level list of two levels (five stage slots each) and checks it.
class LevelDataCheckTest : public ::testing::Test {
protected:
    LevelDataCheckTest() { game::RegisterGameFormats(runtime.Assets()); }

    // Each check writes files of its own: the assets are loaded once by path.
    void Check(const std::vector<std::string>& first, const std::vector<std::string>& second)
    {
        std::string list;
        for (const auto* level : {&first, &second}) {
            std::string stages;
            for (const std::string& map : *level) {
                // The counter runs on across calls: a first check of 10 maps writes C0 to C9 and
                // data/Levels10.json, and a second one starts at C10.
                const std::string name = "maps/C" + std::to_string(_maps++) + ".tmj";
                dir.Write("assets/" + name, map);
                stages += (stages.empty() ? "\"" : ", \"") + name + "\"";
            }
            // The inner parentheses make the right side a std::string first; without them two
            // character pointers would be added, which does not compile.
            list += (list.empty() ? "" : ", ") + ("{\"_stagesPrefabs\": [" + stages + "]}");
        }
        const std::string file = "data/Levels" + std::to_string(_maps) + ".json";
        dir.Write("assets/" + file, "{\"type\": \"LevelData\", \"fields\": {\"_levels\": [" + list + "]}}");
        game::CheckLevelData(*runtime.Assets().Load<game::LevelData>(file));
    }
    static std::vector<std::string> Five(const std::string& map) { return std::vector<std::string>(5, map); }

    testing_support::TempDir dir;
    // Members are initialised in the order declared: the folder must exist before the assets are
    // copied into it, and the copy before the runtime takes its path.
    const std::filesystem::path root = testing_support::CopyAssets(dir);
    engine::Runtime runtime{engine::Runtime::Options{root, 1}};

private:
    int _maps = 0;
};

} // namespace

TEST_F(LevelDataCheckTest, AListTheStagesCanBePlayedThroughPasses)
{
    EXPECT_NO_THROW(Check(Five(GOOD_FIRST), Five(GOOD)));
}

TEST_F(LevelDataCheckTest, AStageThatCouldNeverEndIsRefusedWithItsPlace)
{
    const std::string noMark = Stage(Spawner(20, 0), false);
    const std::string gap = Stage(Spawner(20, 0) + ", " + Spawner(21, 2), false);
    const std::string empty = Stage(Spawner(20, 0, "0 x templates/mobs/Grunt.json over 5"), false);
    const std::string lateStart = Stage(Spawner(20, 1), true);
    const std::string none = StageFixture::Map(FIELD, StageFixture::Lighthouse(10, 3, 1));
    // Places count from 0, so the third stage of the second level is /_levels/1/_stagesPrefabs/2.
    // A wrong stage count belongs to no single stage, so its place ends at the array.
    const struct {
        std::vector<std::string> First, Second;
        const char* Place;
        const char* Problem;
    } cases[] = {
        {{GOOD_FIRST, GOOD_FIRST, GOOD_FIRST, GOOD_FIRST}, Five(GOOD), "/_levels/0/_stagesPrefabs", "a level has 5 stages, not 4"},
        {{GOOD_FIRST, noMark, GOOD_FIRST, GOOD_FIRST, GOOD_FIRST}, Five(GOOD), "/_levels/0/_stagesPrefabs/1",
         "has no tutorial mark: on the first level nothing else starts a stage"},
        {Five(GOOD_FIRST), {GOOD, GOOD, gap, GOOD, GOOD}, "/_levels/1/_stagesPrefabs/2",
         "its spawner indices jump from 0 to 2: the spawners of index 2 would never start"},
        {Five(GOOD_FIRST), {GOOD, GOOD, GOOD, empty, GOOD}, "/_levels/1/_stagesPrefabs/3",
         "its spawners release no mob: the stage could never be won"},
        {{GOOD_FIRST, GOOD_FIRST, GOOD_FIRST, GOOD_FIRST, lateStart}, Five(GOOD), "/_levels/0/_stagesPrefabs/4",
         "its first spawner group is index 1: the tutorial mark starts the spawners of index 0"},
        {Five(GOOD_FIRST), {none, GOOD, GOOD, GOOD, GOOD}, "/_levels/1/_stagesPrefabs/0", "has no spawner: the stage could never be won"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Place);
        try {
            Check(c.First, c.Second);
            ADD_FAILURE() << "not refused";
        } catch (const engine::LoadError& e) {
            // Only the start is compared, because the number in the file name depends on how many
            // maps earlier cases wrote.
            EXPECT_EQ(e.File().rfind("data/Levels", 0), 0u) << e.File();
            EXPECT_EQ(e.Place(), c.Place);
            EXPECT_NE(e.Problem().find(c.Problem), std::string::npos) << e.Problem();
        }
    }
}

TEST(LevelDataCheckRunTest, TheGameChecksItsLevelListBeforeItStarts)
{
    testing_support::TempDir dir;
    const std::filesystem::path assets = testing_support::CopyAssets(dir);
    std::string levels = testing_support::ReadFile(assets / "data/LevelData.json");
    // The 19 characters are the quoted path with both quotes. One entry becomes two, which takes
    // the second level from 5 stages to 6. If the entry were not found, replace would throw and
    // fail the test.
    levels.replace(levels.find("\"maps/Level2-5.tmj\""), 19, "\"maps/Level1-1.tmj\", \"maps/Level1-1.tmj\"");
    dir.Write("assets/data/LevelData.json", levels);
    const testing_support::ToolRun run = testing_support::RunTidewell(
        "--headless --frames 1 --assets " + testing_support::Quote(assets) + " --data-dir data", dir.Path(), dir);
    EXPECT_EQ(run.Status, 2);
    EXPECT_EQ(run.Err, "tidewell: data/LevelData.json: /_levels/1/_stagesPrefabs: a level has 5 stages, not 6\n");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data")) << "nothing was stored";
}
