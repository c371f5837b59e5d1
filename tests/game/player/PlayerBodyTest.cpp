/*
 * Plays scripted joystick input to the full player on an open field and checks how its procedural
 * legs keep up with the state machine. The states pick the walking or running gait, the legs step
 * while the player moves, and a position task settles the body once it stops. Pauses, pulls onto a
 * cell, sudden pushes and tower placements are covered too. The last test checks that the single
 * animator follows the game's triggers without writing to the parts the legs move.
 */
#include "game/player/IKArmRun.h"
#include "game/player/IKArmWalk.h"
#include "game/player/IKFootRun.h"
#include "game/player/IKFootWalk.h"
#include "game/player/IdleState.h"
#include "game/player/RunState.h"
#include "game/player/TargetingState.h"
#include "game/player/WalkState.h"
#include "tests/support/ScriptedLevel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;
using namespace game;

namespace {

// Height is left out, so a lifted foot does not count as a distant one.
float Horizontal(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

// The player of the game's template on an open field, with its procedural legs.
class PlayerBodyTest : public ::testing::Test, protected testing_support::ScriptedLevel {
protected:
    // The pause is global and outlives the test, so it is cleared here even when a test stops at a
    // failed assertion.
    void TearDown() override { GameConfig::SetPause(false); }

    IKController& Legs() const { return *playerObject->GetComponent<PlayerParameters>()->Legs(); }
    CharacterStateMachine& Machine() const { return *playerObject->GetComponent<CharacterStateMachine>(); }
    // Both the foot type and the arm type must match. A type not chosen yet is null, and the cast
    // then gives false. Calls inside the macros need extra parentheses because of the comma
    // between the template arguments.
    template <class Foot, class Arm>
    bool Gait() const
    {
        return dynamic_cast<Foot*>(Legs().CurrentWalkType()) && dynamic_cast<Arm*>(Legs().CurrentArmType());
    }
    // The farthest of the feet from the player, horizontally.
    float FarthestFoot() const
    {
        // The walk over the feet ends at the first index that gives null, so the number of feet is
        // not fixed here.
        float farthest = 0.0f;
        for (size_t i = 0; Legs().Foot(i); ++i) farthest = std::max(farthest, Horizontal(Legs().Foot(i)->Position(), Position()));
        return farthest;
    }
    // The body is settling as long as the movement system holds a position task for the legs' own
    // transform.
    bool BodySettling() const { return MovementSystem::instance->GetPositionTaskByTransform(Legs().GetTransform()); }
};

} // namespace

TEST_F(PlayerBodyTest, ThePressStartsTheLegsTheStatesPickTheGaitAndTheReleaseSettlesThem)
{
    ASSERT_EQ(playerObject->GetComponent<PlayerParameters>()->AnimController(), Legs().GetComponent<Animator>())
        << "one animator, on the procedural body";
    // One frame is played here, so the press at frame 2 falls in the next call. The later counts
    // follow the script: 1 + 1 + 2 + 37 + 2 + 18 = 61 frames, just past the release at 60.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 40, "joystick": [0.4, 0]}, {"frame": 60, "joystick": null})", 1);
    EXPECT_FALSE(Legs().IsMoving());
    EXPECT_TRUE((Gait<IKFootWalk, IKArmWalk>())) << "chosen before the first press";
    EXPECT_EQ(Legs().CurrentWalkType()->Body(), &Legs().GetTransform()) << "and given the body";

    rt.Frames(1); // the press: one step at once, then the idle state hands over to walking
    EXPECT_TRUE(Legs().IsMoving());
    // The first foot has already been sent off, which its movement task shows, so the turn has
    // passed to foot 1.
    EXPECT_EQ(Legs().CurrentFoot(), 1);
    EXPECT_NE(MovementSystem::instance->GetPositionTaskByTransform(*Legs().Foot(0)), nullptr);
    EXPECT_TRUE((Gait<IKFootWalk, IKArmWalk>()));
    rt.Frames(2);
    ASSERT_NE(dynamic_cast<RunState*>(Machine().CurrentState()), nullptr);
    EXPECT_TRUE((Gait<IKFootRun, IKArmRun>()));

    int steps = 0;
    // Starts after frame 4 and ends after frame 41, so the weaker push at frame 40 falls at its
    // very end and the two frames after the loop let the state change to walking.
    for (int frame = 0; frame < 37; ++frame) { // running for about 3 units: the feet keep up
        const int foot = Legs().CurrentFoot();
        rt.Frames(1);
        // A change of the current foot counts as one step.
        steps += Legs().CurrentFoot() != foot;
        EXPECT_LT(FarthestFoot(), 1.2f);
    }
    EXPECT_GE(steps, 4);
    rt.Frames(2);
    ASSERT_NE(dynamic_cast<WalkState*>(Machine().CurrentState()), nullptr);
    EXPECT_TRUE((Gait<IKFootWalk, IKArmWalk>()));

    rt.Frames(18);
    EXPECT_FALSE(Legs().IsMoving()) << "the release";
    EXPECT_TRUE(BodySettling());
    rt.Frames(120);
    EXPECT_FALSE(BodySettling());
    EXPECT_LT(FarthestFoot(), 0.6f);
}

TEST_F(PlayerBodyTest, APauseStopsTheRunningBodyWhereItIsAndItsLegsSettleUntilThePauseEnds)
{
    // After 15 frames the player is running. The release at 40 and the new push at 45 both come
    // during the pause, which lasts from frame 15 to 56.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 40, "joystick": null}, {"frame": 45, "joystick": [1, 0]})", 15);
    ASSERT_TRUE(Legs().IsMoving());
    GameConfig::SetPause(true);
    rt.Frames(1);
    const Vec3 stopped = Position();
    EXPECT_FALSE(Legs().IsMoving());
    rt.Frames(20);
    EXPECT_LT(Horizontal(Position(), stopped), 0.01f) << "a velocity left in the body would carry it on";
    rt.Frames(20); // let go and pushed again while paused
    EXPECT_FALSE(Legs().IsMoving());
    EXPECT_LT(Horizontal(Position(), stopped), 0.01f);

    GameConfig::SetPause(false);
    rt.Frames(1);
    EXPECT_TRUE(Legs().IsMoving()) << "the stick is still held";
}

TEST_F(PlayerBodyTest, TheFeetFollowAPullOntoACellAndStepBackUnderTheBody)
{
    // Put down before the first frame 0.45 right of the centre of cell (1, 2), so the feet
    // stand there; the pull onto the centre is shorter than a step.
    const Vec3 centre = testing_support::GridFixture::Centre(grid->At(1, 2));
    playerObject->GetTransform().SetPosition(centre + Vec3{0.45f, 0.0f, 0.0f});
    rt.Frames(5);
    // The feet must start under the player, or their place after the pull would not show that they
    // followed it.
    ASSERT_LT(FarthestFoot(), 0.05f);
    Machine().SwitchState<TargetingState>();
    EXPECT_TRUE(Legs().IsMoving());
    rt.Frames(60);
    ASSERT_TRUE(Machine().InIdle());
    EXPECT_LT(Horizontal(Position(), centre), 0.1f);
    EXPECT_FALSE(Legs().IsMoving());
    EXPECT_FALSE(BodySettling()) << "the body stays over the player";
    EXPECT_LT(FarthestFoot(), 0.05f);
    EXPECT_LT(Horizontal(Legs().GetTransform().Position(), Position()), 0.05f);

    // A stick held when the pull ends keeps the legs going.
    playerObject->GetTransform().SetPosition(centre + Vec3{0.3f, 0.0f, 0.0f});
    Machine().SwitchState<TargetingState>();
    // Set directly, since this test plays no script. It comes after the switch, so the pull has
    // already begun when the stick is pushed.
    Input::SetScriptedJoystick(Vec2{0.0f, 1.0f});
    rt.Frames(1);
    EXPECT_NE(dynamic_cast<WalkState*>(Machine().CurrentState()), nullptr);
    EXPECT_TRUE(Legs().IsMoving());
}

TEST_F(PlayerBodyTest, APushOffACellPutsTheFeetUnderThePlayerAtOnce)
{
    Play(R"({"frame": 2, "joystick": [0.4, 0]})", 20);
    ASSERT_TRUE(Legs().IsMoving());
    // As an essential pushes the player off its cell: moved, stopped, idle.
    playerObject->GetTransform().SetPosition(testing_support::GridFixture::Centre(grid->At(5, 3)));
    // Without this the walking speed would carry the player on from its new place.
    playerObject->GetComponent<Rigidbody>()->SetVelocity(Vec3::Zero());
    Machine().SwitchState<IdleState>();
    // A single frame is allowed, so feet that walked over to the new cell step by step would fail
    // the check.
    rt.Frames(1);
    EXPECT_LT(FarthestFoot(), 0.05f);
}

TEST_F(PlayerBodyTest, APlacementLeavesTheFeetByThePlayerOffTheTowersCell)
{
    // The item is used at frame 40, well after the release at 26, and the remaining 160 frames let
    // the placement run to its end.
    Play(R"({"frame": 2, "joystick": [1, 0]}, {"frame": 26, "joystick": null}, {"frame": 40, "item": "Block"})", 200);
    ASSERT_EQ(placed.size(), 1u);
    const Vec3 tower = testing_support::GridFixture::Centre(*placed[0]->Ground());
    EXPECT_LT(FarthestFoot(), 0.3f);
    for (size_t i = 0; Legs().Foot(i); ++i) EXPECT_GT(Horizontal(Legs().Foot(i)->Position(), tower), 0.4f) << i;
}

TEST_F(PlayerBodyTest, TheOneAnimatorTakesEveryTriggerTheGameSetsAndLeavesTheHandsAndFeetToTheLegs)
{
    rt.Frames(60); // standing, the legs at rest
    Animator& animator = *playerObject->GetComponent<PlayerParameters>()->AnimController();
    EXPECT_EQ(playerObject->GetComponentInChildren<Animator>(), &animator) << "the one a stage's end finds";
    struct Case {
        const char* from;
        const char* trigger;
        const char* to;
    };
    const Case cases[] = {
        {"Idle", "WalkState", "Walk"}, {"Walk", "RunState", "Run"},   {"Run", "WalkState", "Walk"},
        {"Run", "IdleState", "Idle"},  {"Idle", "Throw", "Throw"},    {"Run", "Place", "Place"},
        {"Walk", "Death", "Dead"},     {"Idle", "WaveDance", "Dance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " + " + c.trigger);
        // Play puts the animator straight into the starting state, so the cases do not depend on
        // each other's order.
        animator.Play(c.from);
        animator.SetTrigger(c.trigger);
        rt.Frames(1);
        EXPECT_EQ(animator.CurrentState(), c.to);
        // A trigger that was not used up would otherwise fire in the next case.
        animator.ResetTrigger(c.trigger);
    }
    animator.Play("Place");
    // The trigger stays set while the clip runs. It is still playing after 50 frames and has given
    // way to idle by 65.
    animator.SetTrigger("IdleState");
    rt.Frames(50);
    EXPECT_EQ(animator.CurrentState(), "Place") << "only its end lets it go";
    rt.Frames(15);
    EXPECT_EQ(animator.CurrentState(), "Idle");
    animator.ResetTrigger("IdleState");

    // What the legs move, no clip touches.
    const Vec3 hand{0.45f, 0.7f, 0.3f};
    for (const char* state : {"Idle", "Walk", "Run", "Place", "Throw", "Dead", "Dance"}) {
        SCOPED_TRACE(state);
        Legs().Arm(0)->SetLocalPosition(hand);
        Legs().Arm(1)->SetLocalPosition(-hand);
        const Vec3 body = Legs().GetTransform().LocalPosition();
        animator.Play(state);
        rt.Frames(10);
        // Compared exactly, because a hand that nothing writes to keeps its very numbers.
        EXPECT_EQ(Legs().Arm(0)->LocalPosition(), hand);
        EXPECT_EQ(Legs().Arm(1)->LocalPosition(), -hand);
        // Only x and z are held; the body's height is left unchecked.
        EXPECT_NEAR(Legs().GetTransform().LocalPosition().x, body.x, 1e-6f);
        EXPECT_NEAR(Legs().GetTransform().LocalPosition().z, body.z, 1e-6f);
    }
}
