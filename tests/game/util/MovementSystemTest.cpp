/*
 * Checks MovementSystem, which moves, turns and scales objects and runs delays as tasks that
 * advance with the frames and call back when they end. A move, turn or scale takes its first step
 * inside the call that starts it, so some results are checked before another frame runs. Position
 * and rotation tasks are kept apart, and a new position task silently replaces the object's old
 * one. All tests but the first run one frame before starting a task, so the system has started and
 * the frame time is 1/60 s.
 */
#include "engine/core/Time.h"
#include "game/util/MovementSystem.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

using namespace engine;
using game::MovementSystem;

namespace {

class MovementSystemTest : public ::testing::Test {
protected:
    testing_support::TestRuntime rt;
    // These references are bound through `rt`, so it has to be declared first.
    MovementSystem& movement = *rt.Scene().CreateObject("Systems").AddComponent<MovementSystem>();
    Transform& object = rt.Scene().CreateObject("mover").GetTransform();
    int calls = 0;
    // The callback counts into the fixture's one counter, so a test that must tell two tasks apart
    // gives the second a counter of its own.
    MovementSystem::Callback Count()
    {
        return [this]() { ++calls; };
    }
};

} // namespace

TEST_F(MovementSystemTest, TaskAlreadyAtItsGoalEndsInsideTheCall)
{
    object.SetPosition({1, 2, 3});
    // The first step finds the object at its goal, so the callback runs before MoveToWorld returns
    // and no task is left to look up.
    movement.MoveToWorld(object, Vec3{1, 2, 3}, MovementSystem::Towards, 5.0f, Count(), 0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(movement.GetPositionTaskByTransform(object), nullptr);
    movement.ScaleTo(object, object.LocalScale(), 1.0f, Count());
    EXPECT_EQ(calls, 2) << "a scale task toward the current scale ends in its first step";
}

TEST_F(MovementSystemTest, TowardsMoverStepsAtSpeedAndSnapsWithinTheThreshold)
{
    rt.Frames(1); // the system starts
    movement.MoveToWorld(object, Vec3{10, 0, 0}, MovementSystem::Towards, 6.0f, Count(), 0.0f);
    // The first step used the frame time of the frame it was called in (1/60 s): 0.1 units.
    EXPECT_NEAR(object.Position().x, 0.1f, 1e-4f);
    // One step in the call and ten frames make 11 steps of 0.1, hence 1.1.
    rt.Frames(10);
    EXPECT_NEAR(object.Position().x, 1.1f, 1e-3f);
    EXPECT_EQ(calls, 0);
    rt.Frames(200);
    EXPECT_EQ(calls, 1);
    // Exact equality is right here: the last step puts the object on the goal itself, so no
    // rounding from about 100 small steps remains.
    EXPECT_EQ(object.Position(), Vec3(10, 0, 0));
    EXPECT_EQ(movement.PositionTaskCount(), 0u);
}

TEST_F(MovementSystemTest, NewTaskOfAKindReplacesTheOldWithoutItsCallback)
{
    rt.Frames(1);
    movement.MoveToWorld(object, Vec3{10, 0, 0}, MovementSystem::Towards, 1.0f, Count(), 0.0f);
    rt.Frames(3);
    const Vec3 stoppedAt = object.Position();
    int second = 0;
    // A local and a world move are the same kind of task, so this one replaces the other and the
    // count stays at one.
    movement.MoveToLocal(object, Vec3{0, 0, 5}, MovementSystem::Towards, 1.0f, [&]() { ++second; }, 0.0f);
    EXPECT_EQ(movement.PositionTaskCount(), 1u);
    rt.Frames(600);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(second, 1);
    // Four steps of 1/60: one in the call and three frames.
    EXPECT_NEAR(stoppedAt.x, 4.0f / 60.0f, 1e-4f);
}

TEST_F(MovementSystemTest, RotationStartsFullTurnsBelowAndTakesSeveralFrames)
{
    rt.Frames(1);
    int step = 0;
    movement.RotateToLocal(object, Vec3{0, 180, 0}, 10.0f, [&]() { step = static_cast<int>(Time::FrameCount()); });
    // Read after the call but in the same frame as the first step, so that frame counts as step
    // one. This is why 1 is added to the difference below.
    const int64_t started = Time::FrameCount();
    rt.Frames(60);
    // With frames of 1/60 s and speed 10 the turn ends in its 48th step (the first ran in the call).
    EXPECT_EQ(step - started + 1, 48);
    EXPECT_NEAR(object.LocalEulerAngles().y, 180.0f, 1e-3f);

    Transform& still = rt.Scene().CreateObject("still").GetTransform();
    bool done = false;
    // Unlike a move or a scale that starts at its goal, this turn must not end inside the call.
    movement.RotateToLocal(still, Vec3{0, 0, 0}, 10.0f, [&]() { done = true; });
    EXPECT_FALSE(done) << "even a turn to where it already faces takes frames";
    rt.Frames(5);
    EXPECT_FALSE(done);
    rt.Frames(60);
    EXPECT_TRUE(done);
}

TEST_F(MovementSystemTest, KindsRunSideBySideAndEndIndependently)
{
    rt.Frames(1);
    int moved = 0, turned = 0;
    // At speed 60 one step covers 60 / 60 = 1 unit, the whole way, while the turn is still running
    // after two more frames.
    movement.MoveToWorld(object, Vec3{1, 0, 0}, MovementSystem::Towards, 60.0f, [&]() { ++moved; }, 0.0f);
    movement.RotateToLocal(object, Vec3{0, 90, 0}, 5.0f, [&]() { ++turned; });
    rt.Frames(2);
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(turned, 0);
    EXPECT_EQ(movement.RotationTaskCount(), 1u);
    // Killing a task drops it without its callback, so `turned` stays 0 however long the test runs
    // on.
    movement.KillRotationTask(object);
    movement.KillRotationTask(object); // killing a task that is gone does nothing
    rt.Frames(200);
    EXPECT_EQ(turned, 0);
}

TEST_F(MovementSystemTest, CallbackMayStartTheNextTaskForTheSameObject)
{
    rt.Frames(1);
    int legs = 0;
    // A std::function, because the callback has to pass itself on. It is captured by reference, so
    // it must outlive the tasks that use it.
    std::function<void()> next = [&]() {
        // The goals run 0.5, 1, 2, and the third call starts nothing. Each new task is registered
        // while the old one is ending, so the cleanup of the finished task must not take the new
        // one with it.
        if (++legs < 3) movement.MoveToWorld(object, Vec3{static_cast<float>(legs), 0, 0}, MovementSystem::Towards, 30.0f, next, 0.0f);
    };
    movement.MoveToWorld(object, Vec3{0.5f, 0, 0}, MovementSystem::Towards, 30.0f, next, 0.0f);
    rt.Frames(120);
    EXPECT_EQ(legs, 3);
    EXPECT_EQ(object.Position(), Vec3(2, 0, 0));
    EXPECT_EQ(movement.PositionTaskCount(), 0u) << "only the newest task was ever registered";
}

TEST_F(MovementSystemTest, FollowedTargetThatDisappearsEndsTheTaskWithItsCallback)
{
    rt.Frames(1);
    GameObject& target = rt.Scene().CreateObject("target");
    target.GetTransform().SetPosition({50, 0, 0});
    // Given a Transform instead of a point, the task follows the target wherever it is.
    movement.MoveToWorld(object, target.GetTransform(), MovementSystem::Towards, 1.0f, Count(), 0.0f);
    rt.Frames(2);
    const Vec3 before = object.Position();
    Destroy(target);
    rt.Frames(2);
    EXPECT_EQ(calls, 1);
    // Two frames run after Destroy, but only one more step of 1/60 is expected: the target is
    // still there for the first and gone for the second. The callback comes although the goal was
    // never reached.
    EXPECT_NEAR(object.Position().x, before.x + 1.0f / 60.0f, 1e-4f) << "no further move once the target is gone";
}

TEST_F(MovementSystemTest, LerpMoverCoversAFractionPerSecond)
{
    rt.Frames(1);
    movement.MoveToWorld(object, Vec3{12, 0, 0}, MovementSystem::Lerp, 6.0f, Count(), 0.0f);
    // The fraction is speed times frame time, 6 / 60 = 0.1, taken of the remaining 12 units.
    EXPECT_NEAR(object.Position().x, 12.0f * 0.1f, 1e-4f);
    // 600 / 60 would be ten times the way; clamped to 1 it lands on the goal without overshooting.
    EXPECT_EQ(MovementSystem::Lerp->GetPosition({0, 0, 0}, {1, 0, 0}, 600.0f), Vec3(1, 0, 0)) << "the fraction is clamped";
}

TEST_F(MovementSystemTest, DelayOfZeroCallsBackOnTheNextFrameAtTheEarliest)
{
    rt.Frames(1);
    // A delay takes no step in the call, so even one of zero length cannot call back before it
    // returns.
    movement.Delay(0.0f, Count());
    EXPECT_EQ(calls, 0);
    rt.Frames(1);
    EXPECT_EQ(calls, 1);
}

TEST_F(MovementSystemTest, ThresholdWidensTheSnapToTheGoal)
{
    rt.Frames(1);
    // Steps of 0.1 (speed 6 at 1/60 s): the task snaps from frame time * speed + threshold away.
    const std::pair<float, float> cases[] = {{0.0f, 0.1f}, {0.5f, 0.6f}};
    for (const auto& [threshold, widest] : cases) {
        SCOPED_TRACE(threshold);
        object.SetPosition({0, 0, 0});
        // The loop below stops on this counter, so it has to start from zero for each case.
        calls = 0;
        float before = 0.0f;
        movement.MoveToWorld(object, Vec3{10, 0, 0}, MovementSystem::Towards, 6.0f, Count(), threshold);
        for (int frame = 0; frame < 200 && calls == 0; ++frame) {
            // Keeps the position from before the frame that ends the task, so that `jump` is the
            // length of the last step alone.
            before = object.Position().x;
            rt.Frames(1);
        }
        ASSERT_EQ(calls, 1);
        const float jump = 10.0f - before;
        EXPECT_LE(jump, widest + 1e-4f);
        // With threshold 0.5 the snap comes once 0.6 or less remains. The step before still had
        // more than 0.6 to go and covered 0.1, so the jump lies between 0.5 and 0.6.
        EXPECT_GT(jump, widest - 0.1f - 1e-4f) << "the last step was the snap";
    }
}

TEST_F(MovementSystemTest, LocalAndWorldMovesInARotatedScaledParent)
{
    rt.Frames(1);
    Transform& parent = rt.Scene().CreateObject("parent").GetTransform();
    parent.SetPosition({5, 0, 0});
    parent.SetRotation(Quat::Euler({0, 90, 0}));
    parent.SetLocalScale({2, 2, 2});
    Transform& child = rt.Scene().CreateObject("child", &parent).GetTransform();
    child.SetLocalPosition({0, 0, 0});

    // The speed counts in the parent's units: 0.1 per step here is 0.2 in the world, as the parent
    // is scaled by 2.
    movement.MoveToLocal(child, Vec3{1, 0, 0}, MovementSystem::Towards, 6.0f, Count(), 0.0f);
    EXPECT_NEAR(child.LocalPosition().x, 0.1f, 1e-4f) << "measured in the parent's frame";
    rt.Frames(30);
    ASSERT_EQ(calls, 1);
    EXPECT_EQ(child.LocalPosition(), Vec3(1, 0, 0));
    const Vec3 world = parent.TransformPoint({1, 0, 0});
    EXPECT_NEAR(child.Position().x, world.x, 1e-4f);
    EXPECT_NEAR(child.Position().z, world.z, 1e-4f);

    // The goal is the parent's own world position, so the child must end at local zero. The way is
    // 2 world units, about 20 steps.
    movement.MoveToWorld(child, Vec3{5, 0, 0}, MovementSystem::Towards, 6.0f, Count(), 0.0f);
    rt.Frames(60);
    ASSERT_EQ(calls, 2);
    EXPECT_NEAR(Vec3::Distance(child.Position(), Vec3(5, 0, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(child.LocalPosition().Magnitude(), 0.0f, 1e-4f);
}

TEST_F(MovementSystemTest, DelayWaitsItsTimeOfGameTime)
{
    rt.Frames(1);
    movement.Delay(0.5f, Count());
    // Half a second is 30 frames. The checks at 28 and 32 leave two frames on either side, so
    // rounding in the summed time cannot tip them.
    rt.Frames(28); // 0.467 s
    EXPECT_EQ(calls, 0);
    rt.Frames(4);
    EXPECT_EQ(calls, 1);
}
