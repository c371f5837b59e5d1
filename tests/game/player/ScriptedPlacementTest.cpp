/*
 * Plays scripted input into running levels and checks placements from the tap to the refund.
 * Unlike tests that raise the events of the place animation by hand, these let the frames run
 * until the animation has built the tower. The level has to run long enough after a tap, and the
 * gems, the cell trigger, the player's position and the event log are compared once it has.
 */
#include "game/services/GameEvents.h"
#include "game/player/IdleState.h"
#include "game/world/CrossbowTower.h"
#include "tests/support/ScriptedLevel.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using namespace game;

namespace {

// Inherits the level, so its members such as inventory, grid, placed and Play can be used by name
// in the tests.
class ScriptedPlacementTest : public ::testing::Test, protected testing_support::ScriptedLevel {};

} // namespace

TEST_F(ScriptedPlacementTest, WalkToACellTapTheItemLoseTheTowerAndGetTheGemsBack)
{
    const auto eventsFile = rt.Dir().Path() / "events.jsonl";
    // Opened before the script runs, so the placement is logged too.
    GameEvents::Open(eventsFile);
    // Walk right for 0.4 s (about two cells), let go, tap the block's button.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 26, "joystick": null}, {"frame": 40, "item": "Block"})", 42);
    // 42 frames were played and the tap came in frame 40, so this looks at the first moments of
    // the placement. The block costs 2, all that was in the purse.
    EXPECT_EQ(inventory->Gems(), 0) << "the tap began a placement";
    EXPECT_FALSE(ButtonLit());
    rt.Frames(120); // the place animation, its step back and its end
    ASSERT_EQ(placed.size(), 1u);
    WorldObject& tower = *placed[0];
    ASSERT_NE(tower.Ground(), nullptr);
    // Copied here for comparison with the log, which is read after the tower has been destroyed.
    const Vec2i cell = tower.Ground()->GridPosition;
    EXPECT_GE(cell.x, grid->At(2, 2).GridPosition.x) << "the player walked before placing";
    // The stick was pushed only to the right, so the row must be that of the start while the
    // column may have grown.
    EXPECT_EQ(cell.y, grid->At(1, 2).GridPosition.y);
    EXPECT_FALSE(tower.Ground()->Trigger->Enabled());
    EXPECT_TRUE(playerObject->GetComponent<CharacterStateMachine>()->InIdle());
    const GroundObject* standing = grid->Map->GetGroundFromPosition(playerObject->GetTransform().Position());
    EXPECT_NE(standing, tower.Ground()) << "the player stepped off the tower's cell";

    // Crushed (as an essential crushes towers in its way): the price comes back.
    tower.SilentDestroy();
    EXPECT_EQ(inventory->Gems(), 2);
    EXPECT_TRUE(ButtonLit());
    // The tower object outlives its destruction by some frames, so its Ground can still be reached
    // here. After 30 frames the Ref is empty.
    EXPECT_TRUE(placed[0]->Ground()->Trigger->Enabled());
    rt.Frames(30);
    EXPECT_FALSE(placed[0]);

    // The log is closed before it is read back, so both lines are complete in the file.
    ASSERT_TRUE(GameEvents::Close());
    std::ifstream in(eventsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string at = "\"cell\":[" + std::to_string(cell.x) + "," + std::to_string(cell.y) + "]";
    // One line for the building and one for the destruction; a repeated or extra event would show
    // as a third.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("\"event\":\"tower_placed\",\"item\":\"Block\"," + at), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("\"event\":\"tower_destroyed\",\"item\":\"Block\"," + at), std::string::npos) << lines[1];
}

TEST_F(ScriptedPlacementTest, TheDigitKeyPlacesAndMobDamageRefunds)
{
    // The key "1" stands for the first item. The 120 frames after it leave time for the whole
    // animation.
    Play(R"({"frame": 2, "joystick": [0, 1]}, {"frame": 14, "joystick": null}, {"frame": 30, "key": "1"})", 150);
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(inventory->Gems(), 0);
    // Damage adds up: after 4 the tower still stands and nothing is paid back, and the next 6 make
    // the 10 that destroy it.
    placed[0]->DoDamage(4.0f);
    EXPECT_EQ(inventory->Gems(), 0);
    placed[0]->DoDamage(6.0f);
    EXPECT_EQ(inventory->Gems(), 2);
}

namespace {

// A second tap of the item button so many frames (at 60 a second) after the first.
class SecondTapTest : public ::testing::TestWithParam<int>, protected testing_support::ScriptedLevel {};

} // namespace

TEST_P(SecondTapTest, WhileAPlacementIsUnderWayASecondTapIsIgnored)
{
    // 2 + 4 = 6 gems at 2 a block, so the second tap is not refused for want of money, and one
    // paid price leaves 4.
    inventory->AddGems(4); // gems for three blocks
    const int second = 40 + GetParam();
    // Played one frame past the second tap, so that the tap itself is still part of the script.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 26, "joystick": null}, {"frame": 40, "item": "Block"},
            {"frame": )" + std::to_string(second) + R"(, "item": "Block"})",
         second + 1);
    rt.Frames(120); // the place animation (0.85 s) and its step back
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(inventory->Gems(), 4) << "one price paid";
    const GroundObject* standing = grid->Map->GetGroundFromPosition(Position());
    EXPECT_NE(standing, placed[0]->Ground()) << "no tower under the player";

    // Once the tower stands, the next tap places the next one.
    inventory->ItemSelected(0);
    rt.Frames(120);
    EXPECT_EQ(placed.size(), 2u);
    // The second block costs another 2 of the 4 gems left.
    EXPECT_EQ(inventory->Gems(), 2);
}

// At 60 frames a second 0.85 s are about 51 frames, so taps 2, 6 and 30 frames later all fall
// before the end of the animation.
INSTANTIATE_TEST_SUITE_P(AfterTheFirst, SecondTapTest, ::testing::Values(2, 6, 30),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "Frames"; });

TEST(ScriptedLevelSceneTest, TheDemoStageHandsOutTheCatalogueTowersAndAScriptPlacesOne)
{
    testing_support::GameTestRuntime rt;
    rt.Runtime().Scenes().LoadSceneNow("PlayerDemo");
    const auto file = rt.Dir().Write("script.json", R"({"events": [{"frame": 20, "item": "Crossbow"}]})");
    InputScript script = InputScript::Load(file);
    // The script is captured by reference, so it has to live as long as frames are run.
    rt.Runtime().SetBeforeInput([&script](int64_t frame) { script.Apply(frame); });
    // Stops well before the tap in frame 20, so the purse can be read at its full amount and the
    // listener added in time.
    rt.Frames(2);
    PlayerInventory* inventory = FindObjectOfType<PlayerInventory>();
    ASSERT_NE(inventory, nullptr);
    ASSERT_EQ(inventory->Items().size(), 2u) << "the first group of the catalogue";
    EXPECT_EQ(inventory->Items()[0].ItemName(), "Crossbow");
    EXPECT_EQ(inventory->Items()[1].ItemName(), "Axe");
    const int32_t purse = inventory->Gems();
    std::vector<Ref<WorldObject>> placed;
    inventory->OnObjectPlaced.Add([&](WorldObject* w) { placed.emplace_back(w); });
    rt.Frames(150);
    ASSERT_EQ(placed.size(), 1u);
    ASSERT_NE(placed[0]->GetComponent<CrossbowTower>(), nullptr) << "a copy of the crossbow's template";
    // Taken from the tower itself, so the test holds whatever price the catalogue gives it.
    const int32_t price = placed[0]->Cost();
    EXPECT_EQ(inventory->Gems(), purse - price);
    placed[0]->GetComponent<HealthHandler>()->DoDamage(1000.0f, false); // beaten down by mobs
    EXPECT_EQ(inventory->Gems(), purse);
}
