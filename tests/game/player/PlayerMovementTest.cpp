/*
 * Checks how a push of the stick becomes a state and a movement, and how targeting and the ground
 * history work alongside. The squared length of the push picks idle, walk or run, and the
 * controller turns the same push into a velocity for the body. Each test builds its own
 * PlayerFixture, so states and positions start afresh. The pause is a setting of GameConfig and
 * outlives a fixture, so a test that sets it has to set it back.
 */
#include "game/player/IdleState.h"
#include "game/player/PlacingState.h"
#include "game/player/RunState.h"
#include "game/player/TargetingState.h"
#include "game/player/WalkState.h"
#include "tests/support/PlayerFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;
using testing_support::PlayerFixture;

namespace {

// Rows count from the top and +Z points up, so a push along +Z from row 6 leads towards row 0 with
// the length of the field ahead.
const std::vector<std::string> FIELD = testing_support::PlayerFixture::OpenField(8, 7);

// A hole in the middle of the field and an obstacle right of it.
const std::vector<std::string> HOLE = {
    "........",
    "........",
    ".. #....",
    "........",
    "........",
};

// Gives states a readable name for failure messages. A machine without a current state gives
// "none" as well, since a dynamic_cast of null is null.
const char* StateName(const CharacterStateMachine& machine)
{
    const BaseCharacterState* s = machine.CurrentState();
    if (dynamic_cast<const IdleState*>(s)) return "Idle";
    if (dynamic_cast<const WalkState*>(s)) return "Walk";
    if (dynamic_cast<const RunState*>(s)) return "Run";
    if (dynamic_cast<const TargetingState*>(s)) return "Targeting";
    if (dynamic_cast<const PlacingState*>(s)) return "Placing";
    return "none";
}

} // namespace

TEST(PlayerMovementTest, DeflectionChoosesIdleWalkAndRunWithAGapBetweenWalkAndRun)
{
    PlayerFixture f(FIELD);
    f.StandOn(3, 2);
    EXPECT_STREQ(StateName(*f.Machine), "Idle");
    // Pushes held for one frame each, and the state after the frame. The two borders are
    // pushes whose squared length is exactly 0.31 and exactly 0.3.
    const Vec2 at031{0.5f, 0x1.f5a7ccp-3f}, at03{0.0f, 0x1.186f18p-1f};
    // The hexadecimal constants are picked so that the squares round to exactly these floats.
    // Should the arithmetic come out differently, the test stops here instead of checking a push
    // that merely lies close to the border.
    ASSERT_EQ(at031.x * at031.x + at031.y * at031.y, 0.31f);
    ASSERT_EQ(at03.x * at03.x + at03.y * at03.y, 0.3f);
    // Takes the squared length, the measure the states compare, and finds the push that has it.
    const auto up = [](float s) { return Vec2{0.0f, std::sqrt(s)}; };
    // Walk becomes run only above 0.31 and run falls back to walk only below 0.3, so a push
    // between the two keeps the state it is in: 0.31 stays a walk, 0.3 stays a run. From idle a
    // push of 0.5 gives a walk first and a run one frame later, while a run drops to idle
    // directly.
    const std::pair<Vec2, const char*> steps[] = {
        {up(0.005f), "Idle"}, {up(0.02f), "Walk"}, {at031, "Walk"},     {up(0.32f), "Run"},
        {at03, "Run"},        {up(0.29f), "Walk"}, {up(0.5f), "Run"},   {up(0.0f), "Idle"},
        {up(0.5f), "Walk"},   {up(0.5f), "Run"},   {up(0.009f), "Idle"},
    };
    for (const auto& [push, expected] : steps) {
        f.Push(push.x, push.y);
        f.Frames(1);
        EXPECT_STREQ(StateName(*f.Machine), expected) << "s = " << push.x * push.x + push.y * push.y;
    }
}

TEST(PlayerMovementTest, TheStickMovesThePlayerAlongWorldAxesInProportionToItsPush)
{
    PlayerFixture f(FIELD);
    f.StandOn(1, 6);
    f.Push(0.0f, 1.0f);
    f.Frames(30); // half a second at full push: about 2.5 units along +Z
    const Vec3 up = f.Position() - f.Cell(1, 6);
    EXPECT_NEAR(up.x, 0.0f, 0.05f);
    // 30 frames are half a second, and at 5 units a second that makes 2.5 units. The lower bound
    // of 1.8 leaves room for the start of the movement.
    EXPECT_GT(up.z, 1.8f);
    EXPECT_NEAR(f.Controller->Velocity().z, PlayerFixture::SPEED, 1e-4f);
    EXPECT_GT(Vec3::Dot(f.Player->GetTransform().Forward(), Vec3::Forward()), 0.9f) << "it turns to face its way";

    f.Push(0.5f, 0.0f); // half a push right: half speed, not normalised
    f.Frames(10);
    // A push of 0.5 gives 5 * 0.5 = 2.5 units a second. If the direction were normalised it would
    // be 5 again.
    EXPECT_NEAR(f.Controller->Velocity().x, PlayerFixture::SPEED * 0.5f, 1e-4f);
    EXPECT_NEAR(f.Controller->Velocity().z, 0.0f, 1e-4f);
}

TEST(PlayerMovementTest, AThumbBackAtTheStickCentreKeepsThePlayerFacingItsWay)
{
    PlayerFixture f(FIELD);
    f.StandOn(1, 3);
    f.Stick->BeginDrag({400.0f, 300.0f});
    f.Stick->Drag({1400.0f, 300.0f}); // full right
    f.Frames(30);
    ASSERT_GT(Vec3::Dot(f.Player->GetTransform().Forward(), Vec3::Right()), 0.99f);
    // Back to the centre without lifting: still held, no direction.
    f.Stick->Drag({400.0f, 300.0f});
    for (int frame = 0; frame < 3; ++frame) {
        f.Frames(1);
        // The drag still counts as held, which sets this apart from letting go: there is a pointer
        // but no direction to turn to.
        EXPECT_TRUE(InputSystem::GetPointerDrag());
        EXPECT_GT(Vec3::Dot(f.Player->GetTransform().Forward(), Vec3::Right()), 0.99f) << "frame " << frame;
    }
    // Straight from the body: a zero direction moves nothing and turns nothing.
    const Quat facing = f.Player->GetTransform().Rotation();
    f.Controller->UpdateBody(Vec3::Zero(), 0.02f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::fabs(Quat::Dot(f.Player->GetTransform().Rotation(), facing)), 0.9999f);
    f.Stick->EndDrag();
}

TEST(PlayerMovementTest, LettingGoStopsTheBodyAtOnceEvenFromARun)
{
    PlayerFixture f(FIELD);
    f.StandOn(1, 2);
    f.Push(1.0f, 0.0f);
    f.Frames(10);
    // Without a run at this point, the stop checked below would prove little.
    ASSERT_STREQ(StateName(*f.Machine), "Run");
    f.Release();
    f.Frames(1);
    // A single frame is enough, so the velocity is set to zero and not slowed down bit by bit.
    EXPECT_NEAR(f.Body->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(f.Body->Velocity().z, 0.0f, 1e-4f);
    EXPECT_FALSE(InputSystem::GetPointerDrag());
}

TEST(PlayerMovementTest, PauseLeavesTheBodyAloneButTheStatesGoOn)
{
    PlayerFixture f(FIELD);
    f.StandOn(3, 2);
    GameConfig::SetPause(true);
    f.Push(1.0f, 0.0f);
    f.Frames(10);
    // Lifted before the checks, so the pause is over for the following tests whatever these find.
    GameConfig::SetPause(false);
    // The run shows that the machine was updated during the pause, while the body kept neither
    // speed nor distance from the same push.
    EXPECT_STREQ(StateName(*f.Machine), "Run");
    EXPECT_NEAR(f.Body->Velocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(f.Position().x, f.Cell(3, 2).x, 1e-3f);
}

TEST(PlayerMovementTest, ASpeedSetForAFrameLastsOnlyThatFrame)
{
    PlayerFixture f(FIELD);
    f.Controller->SetSpeedMoving(10.0f);
    // The set speed over the normal one: 10 / 5 = 2.
    EXPECT_FLOAT_EQ(f.Controller->GetNormalizedSpeed(), 2.0f);
    f.Frames(1);
    EXPECT_FLOAT_EQ(f.Controller->SpeedMoving(), PlayerFixture::SPEED);
}

TEST(PlayerMovementTest, ThePlayerCannotLeaveTheGroundNorWalkThroughObstacles)
{
    // Pushed for two seconds towards the hole, the obstacle and the field's edge.
    const std::pair<Vec2, Vec2i> runs[] = {
        {{1.0f, 0.0f}, {0, 2}},  // right, into the hole at column 2
        {{-1.0f, 0.0f}, {5, 2}}, // left, into the obstacle at column 3
        {{0.0f, 1.0f}, {4, 1}},  // up, off the top edge
        {{-1.0f, 0.0f}, {1, 4}}, // left, off the left edge
    };
    for (const auto& [push, start] : runs) {
        SCOPED_TRACE(testing::Message() << "push " << push.x << "," << push.y << " from " << start.x << "," << start.y);
        // A fresh field for each run, so the place where one push ended has no influence on the
        // next.
        PlayerFixture f(HOLE);
        f.StandOn(start.x, start.y);
        f.Push(push.x, push.y);
        // Two seconds at 5 units a second would carry the player 10 units if nothing stopped it,
        // far past each of the barriers.
        f.Frames(120);
        // The height shows a fall that the lookup by position might miss, since that lookup is
        // about which cell the player is over.
        EXPECT_GT(f.Position().y, 0.4f) << "still on the ground";
        const GroundObject* cell = f.Grid->Map->GetGroundFromPosition(f.Position());
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->ContainsType(MobType::WALKING)) << "on open ground, not in the hole or the obstacle";
    }
}

TEST(PlayerMovementTest, TargetingPullsThePlayerOntoTheNearestCellCentreAndTellsTheInventory)
{
    PlayerFixture f(FIELD);
    const Vec3 centre = f.Cell(3, 2);
    // About 0.36 from the centre, well outside the 0.1 that counts as arrived, so a pull is
    // needed.
    f.Player->GetTransform().SetPosition(centre + Vec3{0.3f, 0.0f, 0.2f});
    f.Machine->SwitchState<TargetingState>();
    // The cell is known to the inventory as soon as the state has started, before the first frame
    // of the pull.
    ASSERT_NE(f.Inventory->CurrentGroundObject(), nullptr);
    EXPECT_EQ(f.Inventory->CurrentGroundObject(), &f.Grid->At(3, 2));
    // Targeting shows the idle pose and counts as idle for InIdle, although it is a state of its
    // own.
    EXPECT_TRUE(f.Anim->GetTrigger("IdleState"));
    EXPECT_TRUE(f.Machine->InIdle());
    int frames = 0;
    // The limit of 60 frames ends the loop even if the player never arrives; the check of the
    // state then fails.
    while (f.In<TargetingState>() && frames < 60) {
        f.Frames(1);
        ++frames;
    }
    EXPECT_STREQ(StateName(*f.Machine), "Idle");
    EXPECT_LE(Vec3::Distance(f.Position(), centre), 0.1f);
    EXPECT_GT(frames, 3) << "a pull over several frames, not a jump";
}

TEST(PlayerMovementTest, APushWhileTargetingWalksButArrivedItIdlesInTheSameFrame)
{
    PlayerFixture f(FIELD);
    f.StandOn(3, 2);
    f.Machine->SwitchState<TargetingState>();
    f.Push(0.0f, 0.5f);
    // Within one update the push asks for the walk and the arrival on the centre then asks for
    // idle. The later request decides where the frame ends, and the trigger of the walk must not
    // stay set behind it.
    f.Frames(1);
    EXPECT_STREQ(StateName(*f.Machine), "Idle") << "walk, then idle: already on the centre";
    EXPECT_FALSE(f.Anim->GetTrigger("WalkState"));
    // The push is still held, so the next update of idle starts the walk. Its squared length of
    // 0.25 is too small for a run.
    f.Frames(1);
    EXPECT_STREQ(StateName(*f.Machine), "Walk");
}

TEST(PlayerMovementTest, ASwitchAskedForInsideAnUpdateIsMadeOnceTheUpdateHasReturned)
{
    PlayerFixture f(FIELD);
    // Far enough from the centre that one frame of pulling does not arrive, which would otherwise
    // end the frame in idle instead of a walk.
    const Vec3 start = f.Cell(3, 2) + Vec3{0.3f, 0.0f, 0.2f};
    f.Player->GetTransform().SetPosition(start);
    std::vector<Vec3> at;
    // Notes where the player is at the moment of each switch. The position tells whether the pull
    // of that update had already run.
    f.Machine->OnStateSwitched.Add([&] { at.push_back(f.Position()); });
    f.Machine->SwitchState<TargetingState>();
    ASSERT_EQ(at.size(), 1u) << "asked for from outside: made at once";
    // The push asks for the walk first; the pull of the same update still runs, and only then
    // does the targeting stop.
    f.Push(0.0f, 0.5f);
    f.Frames(1);
    EXPECT_STREQ(StateName(*f.Machine), "Walk");
    ASSERT_EQ(at.size(), 2u);
    EXPECT_GT(Vec3::Distance(at[1], start), 0.01f) << "the walk started before the pull moved the player";
}

TEST(PlayerMovementTest, TargetingWithoutAFreeCellLeavesNoCellAndIdlesNextFrame)
{
    PlayerFixture f(FIELD);
    f.StandOn(3, 2);
    f.Grid->At(3, 2).Trigger->SetEnabled(false); // taken
    // Lifted by 3 so that no neighbouring cell is in reach either; the cell below is already
    // taken.
    f.Player->GetTransform().SetPosition(f.Cell(3, 2) + Vec3{0.0f, 3.0f, 0.0f});
    f.Machine->SwitchState<TargetingState>();
    EXPECT_EQ(f.Inventory->CurrentGroundObject(), nullptr);
    EXPECT_TRUE(f.In<TargetingState>());
    f.Frames(1);
    EXPECT_TRUE(f.In<IdleState>());
}

TEST(PlayerMovementTest, SwitchingToTheCurrentStateRestartsIt)
{
    PlayerFixture f(FIELD);
    // Cleared first, so a set trigger afterwards can come only from idle being started again.
    f.Anim->ResetTrigger("IdleState");
    f.Machine->SwitchState<IdleState>();
    EXPECT_TRUE(f.Anim->GetTrigger("IdleState")) << "stopped and started again";
    f.Machine->SwitchState<PlacingState>();
    // Leaving idle takes its trigger back, so it cannot start the idle animation later on.
    EXPECT_FALSE(f.Anim->GetTrigger("IdleState"));
    EXPECT_FALSE(f.Machine->InIdle());
    f.Push(1.0f, 0.0f);
    f.Frames(10);
    EXPECT_TRUE(f.In<PlacingState>()) << "frozen: no exit of its own";
    EXPECT_NEAR(f.Body->Velocity().x, 0.0f, 1e-4f);
}

TEST(PlayerMovementTest, ASwitchedOffMachineNoLongerUpdatesItsState)
{
    PlayerFixture f(FIELD);
    f.Machine->SetEnabled(false);
    f.Push(1.0f, 0.0f);
    f.Frames(5);
    // With the machine on, the first frame of such a push would already have led to a walk.
    EXPECT_TRUE(f.In<IdleState>());
}

TEST(PlayerMovementTest, GroundHistoryKeepsOneEntryPerStayAndAlternatesUpToItsCap)
{
    PlayerFixture f(FIELD);
    f.StandOn(3, 2);
    f.Frames(20);
    ASSERT_EQ(f.Ground->History().size(), 1u) << "standing on one cell keeps a single entry";
    EXPECT_EQ(f.Ground->History().front().Get(), f.Grid->At(3, 2).Trigger.Get());

    // Between two cells the capsule overlaps both: every step puts the other one in front.
    f.Player->GetTransform().SetPosition((f.Cell(3, 2) + f.Cell(4, 2)) * 0.5f);
    // Enough frames to fill the history to HISTORY entries and go on beyond it, so the cap is
    // really tested.
    f.Frames(200);
    const auto& history = f.Ground->History();
    ASSERT_EQ(history.size(), GroundChecker::HISTORY);
    EXPECT_NE(history[0].Get(), history[1].Get());
    // Equal at a distance of two and different side by side: the two cells take turns.
    EXPECT_EQ(history[0].Get(), history[2].Get());

    // Returns the newest entry that is not the given cell and drops the entries of the given one
    // on the way. Afterwards the history holds only (3, 2), so asking again with that cell empties
    // it and yields null. The call changes the history, so the order of the two calls matters.
    Transform* last = f.Ground->GetLastObject(f.Grid->At(4, 2).Trigger.Get());
    EXPECT_EQ(last, &f.Grid->At(3, 2).Trigger->GetTransform());
    for (const auto& entry : f.Ground->History()) EXPECT_NE(entry.Get(), f.Grid->At(4, 2).Trigger.Get());
    EXPECT_EQ(f.Ground->GetLastObject(f.Grid->At(3, 2).Trigger.Get()), nullptr) << "no other cell left";
}
