/*
 * Checks when coroutines started on a component run, wait, stop and fail. Host's routines and its
 * Update write to one log, many lines with the frame number, so a test can compare the order of
 * steps within a frame and across frames. StartRoutine runs a routine up to its first wait, and
 * later steps come from rt.Frames, after Update. The scene's routine count shows whether finished
 * or stopped routines are really gone.
 */
#include "engine/core/Time.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

class Host : public Component {
    TW_COMPONENT(Host)
public:
    std::vector<std::string> Log;
    // Set by the test from StartRoutine's result, which arrives after the first step has run.
    // StopsItself therefore waits a frame before it uses the handle.
    RoutineHandle Own;

    // Started in frame F, it logs step i in frame F + i and the end in frame F + steps.
    Routine Counting(int steps)
    {
        for (int i = 0; i < steps; ++i) {
            Log.push_back("step" + std::to_string(i) + "@" + std::to_string(Time::FrameCount()));
            co_await NextFrame{};
        }
        Log.push_back("end@" + std::to_string(Time::FrameCount()));
    }
    Routine Waiting(float seconds)
    {
        Log.push_back("wait");
        co_await Seconds{seconds};
        Log.push_back("waited@" + std::to_string(Time::FrameCount()));
    }
    Routine Child()
    {
        Log.push_back("child");
        co_await NextFrame{};
        Log.push_back("child-end");
    }
    // Child runs up to its own wait inside this co_await, so "child" is logged while Parent is
    // still being started.
    Routine Parent()
    {
        Log.push_back("parent");
        co_await Child();
        Log.push_back("parent-end");
    }
    Routine StopsItself()
    {
        co_await NextFrame{};
        Log.push_back("before");
        // Stopping the running routine does not cut it off here: it goes on to the next co_await
        // and is not resumed after that.
        StopRoutine(Own);
        Log.push_back("after-stop");
        co_await NextFrame{};
        Log.push_back("never");
    }
    // The wait comes first so that the exception leaves through rt.Frames and not through
    // StartRoutine.
    Routine Throws()
    {
        co_await NextFrame{};
        throw std::runtime_error("routine failed");
    }
    Routine WaitsOnAThrowingCondition()
    {
        co_await WaitUntil{[]() -> bool { throw std::runtime_error("condition failed"); }};
    }
    Routine AwaitsAThrowingRoutine() { co_await Throws(); }
    void Update() override { Log.push_back("update@" + std::to_string(Time::FrameCount())); }
};
TW_REGISTER_COMPONENT(Host)

class RoutineTest : public ::testing::Test {
protected:
    testing_support::TestRuntime rt;
    GameObject& object = rt.Scene().CreateObject("host");
    Host& host = *object.AddComponent<Host>();
};

} // namespace

TEST_F(RoutineTest, FirstStepRunsInsideStartThenOncePerFrameAfterUpdate)
{
    rt.Frames(1); // frame 1: Start and first Update
    // Drops the update of frame 1, so that the log begins with the step taken inside StartRoutine.
    host.Log.clear();
    host.StartRoutine(host.Counting(2));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"step0@1"}));
    rt.Frames(2);
    EXPECT_EQ(host.Log, (std::vector<std::string>{"step0@1", "update@2", "step1@2", "update@3", "end@3"}));
}

TEST_F(RoutineTest, SecondsCountScaledGameTime)
{
    host.StartRoutine(host.Waiting(0.1f));
    rt.Frames(5, 0.02f); // 0.10 s after the start: due in the fifth frame
    EXPECT_EQ(host.Log.back(), "waited@5");
    host.Log.clear();
    // A frame of 0.02 s now adds 0.01 s of game time, so 0.1 s takes ten frames. Started after
    // frame 5, the wait is still short at frame 14 and ends in frame 15.
    Time::SetTimeScale(0.5f);
    host.StartRoutine(host.Waiting(0.1f));
    rt.Frames(9, 0.02f);
    EXPECT_EQ(host.Log.back(), "update@14") << "half speed: 0.1 s of game time takes ten frames";
    rt.Frames(1, 0.02f);
    EXPECT_EQ(host.Log.back(), "waited@15");
    // The scale is set through a static call, not on this fixture, so it is put back for whatever
    // runs next.
    Time::SetTimeScale(1.0f);
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsAFrame)
{
    host.StartRoutine(host.Waiting(0.0f));
    EXPECT_EQ(host.Log, (std::vector<std::string>{"wait"}));
    rt.Frames(1);
    EXPECT_EQ(host.Log.back(), "waited@1");
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst)
{
    host.StartRoutine(host.Parent());
    EXPECT_EQ(host.Log, (std::vector<std::string>{"parent", "child"}));
    host.Log.clear();
    rt.Frames(1);
    // The parent carries on in the same frame in which the child ends; handing back costs no extra
    // frame.
    EXPECT_EQ(host.Log, (std::vector<std::string>{"update@1", "child-end", "parent-end"}));
}

TEST_F(RoutineTest, StoppedRoutinesNeverResume)
{
    const RoutineHandle h = host.StartRoutine(host.Counting(5));
    EXPECT_TRUE(host.IsRoutineRunning(h));
    host.StopRoutine(h);
    EXPECT_FALSE(host.IsRoutineRunning(h));
    host.Own = host.StartRoutine(host.StopsItself());
    rt.Frames(3);
    for (const auto& line : host.Log) {
        EXPECT_EQ(line.find("step1"), std::string::npos);
        EXPECT_NE(line, "never");
    }
    EXPECT_NE(std::find(host.Log.begin(), host.Log.end(), "after-stop"), host.Log.end());
    // Stopped routines must leave the scheduler altogether, whether stopped from outside or by
    // themselves.
    EXPECT_EQ(rt.Scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwnersObjectOrItsActivation)
{
    host.StartRoutine(host.Counting(100));
    object.SetActive(false);
    EXPECT_EQ(rt.Scene().Routines().Count(), 0u);
    object.SetActive(true);
    // An empty Routine gives a handle that tests false and adds nothing to the count, which is 1
    // after the next start.
    EXPECT_FALSE(host.StartRoutine(Routine{}));
    host.StartRoutine(host.Counting(100));
    rt.Frames(1);
    EXPECT_EQ(rt.Scene().Routines().Count(), 1u);
    Destroy(object);
    rt.Frames(1);
    EXPECT_EQ(rt.Scene().Routines().Count(), 0u);
}

TEST_F(RoutineTest, InactiveOwnerCannotStartARoutine)
{
    object.SetActive(false);
    EXPECT_FALSE(host.StartRoutine(host.Counting(1)));
    // An empty log shows that calling Counting ran none of its body; the first step belongs to
    // StartRoutine, which refused.
    EXPECT_TRUE(host.Log.empty());
}

TEST_F(RoutineTest, ARoutineThatThrowsEndsAloneAndTheOthersRunOn)
{
    struct Case {
        const char* Name;
        Routine (*Make)(Host&);
    };
    const Case cases[] = {
        {"throws from its body", [](Host& h) { return h.Throws(); }},
        {"throws from its wait condition", [](Host& h) { return h.WaitsOnAThrowingCondition(); }},
        {"awaits a routine that throws", [](Host& h) { return h.AwaitsAThrowingRoutine(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        host.Log.clear();
        const RoutineHandle failing = host.StartRoutine(c.Make(host));
        const RoutineHandle counting = host.StartRoutine(host.Counting(3));
        // Cases share one runtime, so frames are counted from here. Counting(3) logs step1 in this
        // frame and its end two frames later. Three more frames run after the failing one, so the
        // last routine starts in frame + 3 and ends in frame + 4.
        const int64_t frame = Time::FrameCount() + 1;
        // The exception still reaches the caller of Frames, but the checks below require that the
        // routine started after the failing one has had its step by then.
        EXPECT_THROW(rt.Frames(1), std::runtime_error);
        EXPECT_FALSE(host.IsRoutineRunning(failing));
        EXPECT_TRUE(host.IsRoutineRunning(counting));
        EXPECT_NE(std::find(host.Log.begin(), host.Log.end(), "step1@" + std::to_string(frame)), host.Log.end())
            << "the routine started after the failing one stepped in the same frame";
        EXPECT_NO_THROW(rt.Frames(3));
        EXPECT_NE(std::find(host.Log.begin(), host.Log.end(), "end@" + std::to_string(frame + 2)), host.Log.end());
        EXPECT_EQ(rt.Scene().Routines().Count(), 0u);
        // A routine started afterwards runs as any other.
        host.StartRoutine(host.Counting(1));
        EXPECT_NO_THROW(rt.Frames(1));
        EXPECT_EQ(host.Log.back(), "end@" + std::to_string(frame + 4));
    }
}
