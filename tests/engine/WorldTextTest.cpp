#include "engine/ui/WorldText.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// A line's height on screen is held between its bounds, given for a screen 720 pixels high
// and kept in proportion on others.
TEST(WorldTextTest, ALineKeepsBetweenItsScreenHeightsOnEveryScreen)
{
    WorldText text;
    text.MinScreenHeight = 16;
    text.MaxScreenHeight = 32;
    struct Case {
        float Line, Screen, Scale;
    };
    const Case cases[] = {
        {24, 720, 1},           // inside the bounds: as it is
        {200, 720, 32.0f / 200}, // a close-up: down to the largest
        {8, 720, 2},            // far away: up to the smallest
        {200, 2340, 104.0f / 200}, {40, 1080, 1}, {20, 1280, 28.444445f / 20},
        {0, 720, 1},            // nothing to scale
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.Line << " px on " << c.Screen);
        EXPECT_FLOAT_EQ(text.ScreenScale(c.Line, c.Screen), c.Scale);
    }
    WorldText unbounded;
    EXPECT_EQ(unbounded.ScreenScale(500, 720), 1.0f) << "no bounds: any size";
    EXPECT_EQ(unbounded.ScreenScale(1, 720), 1.0f);
}

TEST(WorldTextTest, ATextIsSlidInsideTheScreenAsFarAsItMust)
{
    EXPECT_EQ(WorldText::ShiftInside(10, 50, 100), 0.0f);
    EXPECT_EQ(WorldText::ShiftInside(-20, 30, 100), 20.0f);
    EXPECT_EQ(WorldText::ShiftInside(80, 130, 100), -30.0f);
    EXPECT_EQ(WorldText::ShiftInside(20, 150, 100), -20.0f) << "longer than the screen: its start stays on it";
}

} // namespace
