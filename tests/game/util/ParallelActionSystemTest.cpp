/*
 * Drives a component that runs one timed delay per owner, using frame lengths the tests choose. A
 * fixture puts the delay component and two owners into a test scene. The tests start delays, step
 * the runtime where time must pass, and compare the remaining times reported, the end callbacks
 * counted and the entries still pending.
 */
#include "game/util/ParallelActionSystem.h"
#include "tests/support/TestRuntime.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;
using game::ParallelActionSystem;

namespace {

class Owner : public Component {
    TW_COMPONENT(Owner)
};
TW_REGISTER_COMPONENT(Owner)

class ParallelActionSystemTest : public ::testing::Test {
protected:
    // Declared first, since the initialisers below create their objects in its scene.
    testing_support::TestRuntime rt;
    ParallelActionSystem& delays = *rt.Scene().CreateObject("Systems").AddComponent<ParallelActionSystem>();
    Owner& a = *rt.Scene().CreateObject("a").AddComponent<Owner>();
    Owner& b = *rt.Scene().CreateObject("b").AddComponent<Owner>();
    std::vector<float> reports;
    int ends = 0;
};

} // namespace

TEST_F(ParallelActionSystemTest, ReportsTimeLeftEachFrameAndEndsAFrameAfterZero)
{
    rt.Frames(1, 0.25f);
    // Three later frames give four reports, so the first, 1.0 - 0.25 = 0.75, is made inside this
    // call with the delta of the frame run beforehand. Quarters are exact in binary, which lets
    // the reports be compared without a tolerance.
    delays.Delay(a, 1.0f, [&](float t) { reports.push_back(t); }, [&]() { ++ends; });
    rt.Frames(3, 0.25f);
    EXPECT_EQ(reports, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
    EXPECT_EQ(ends, 0);
    rt.Frames(1, 0.25f);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(delays.PendingCount(), 0u);
}

TEST_F(ParallelActionSystemTest, NewDelayForTheSameOwnerReplacesTheOld)
{
    rt.Frames(1, 0.1f);
    int first = 0, second = 0;
    delays.Delay(a, 1.0f, nullptr, [&]() { ++first; });
    rt.Frames(5, 0.1f);
    delays.Delay(a, 2.0f, nullptr, [&]() { ++second; });
    // The new two seconds count from the replacement, about 20 steps; the old delay had about half
    // a second left and would have ended within these 19 frames.
    rt.Frames(19, 0.1f);
    EXPECT_EQ(second, 0);
    rt.Frames(2, 0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(ParallelActionSystemTest, OwnersRunSideBySideAndKillStopsReportsAtOnce)
{
    rt.Frames(1, 0.1f);
    int aEnds = 0, bEnds = 0;
    delays.Delay(a, 0.5f, [&](float t) { reports.push_back(t); }, [&]() { ++aEnds; });
    delays.Delay(b, 0.3f, nullptr, [&]() { ++bEnds; });
    EXPECT_EQ(delays.PendingCount(), 2u);
    rt.Frames(1, 0.1f);
    delays.KillTaskFor(a);
    const size_t reported = reports.size();
    delays.KillTaskFor(a); // nothing pending: nothing happens
    rt.Frames(10, 0.1f);
    EXPECT_EQ(reports.size(), reported);
    EXPECT_EQ(aEnds, 0);
    EXPECT_EQ(bEnds, 1);
}

TEST_F(ParallelActionSystemTest, ZeroDelayEndsInsideTheCallWithoutReports)
{
    delays.Delay(a, 0.0f, [&](float t) { reports.push_back(t); }, [&]() { ++ends; });
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(delays.PendingCount(), 0u);
}

TEST_F(ParallelActionSystemTest, EndCallbackMayStartAFreshDelayForItsOwner)
{
    rt.Frames(1, 0.1f);
    int rounds = 0;
    // Captured by reference because it hands itself on, so it has to outlive the delays started
    // with it. Ending the old entry must not take the fresh one for the same owner with it, or the
    // rounds would stop at 1.
    std::function<void()> again = [&]() {
        if (++rounds < 3) delays.Delay(a, 0.2f, nullptr, again);
    };
    delays.Delay(a, 0.2f, nullptr, again);
    rt.Frames(20, 0.1f);
    EXPECT_EQ(rounds, 3);
    EXPECT_EQ(delays.PendingCount(), 0u);
}

TEST_F(ParallelActionSystemTest, DelayWhoseOwnerIsGoneEndsSilently)
{
    rt.Frames(1, 0.1f);
    delays.Delay(a, 0.5f, [&](float t) { reports.push_back(t); }, [&]() { ++ends; });
    delays.Delay(b, 0.5f, nullptr, nullptr);
    rt.Frames(1, 0.1f);
    Destroy(a.GetGameObject());
    rt.Frames(1, 0.1f); // the owner goes at the end of this frame
    const size_t reported = reports.size();
    rt.Frames(10, 0.1f);
    EXPECT_EQ(reports.size(), reported) << "no report after the owner is gone";
    EXPECT_EQ(ends, 0) << "nor the end callback";
    EXPECT_EQ(delays.PendingCount(), 0u) << "b's delay ended normally, a's was dropped";
}
