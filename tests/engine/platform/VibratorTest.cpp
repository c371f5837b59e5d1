/*
 * Checks which requests a Vibrator records and which it passes on to the device. The tests expect
 * both to happen under the same two conditions: a length above zero and a vibrator that is
 * available. Each test gets its own vibrator from the fixture, so no pulse or sink carries over,
 * and a lambda takes the place of the hardware.
 */
#include "engine/platform/Vibrator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using namespace engine;

namespace {

class VibratorTest : public ::testing::Test {
protected:
    Vibrator vibrator;
};

} // namespace

TEST_F(VibratorTest, RecordsPositivePulsesInOrderAndIgnoresTheRest)
{
    EXPECT_TRUE(vibrator.Available());
    // The extremes show that the full 64-bit length is kept: cut to 32 bits, INT64_MAX would turn
    // into -1 and be dropped.
    const std::vector<int64_t> asked = {40, 0, -15, 1, 250, INT64_MIN, INT64_MAX};
    for (const int64_t ms : asked) vibrator.Vibrate(ms);
    EXPECT_EQ(vibrator.Pulses(), (std::vector<int64_t>{40, 1, 250, INT64_MAX}));
    vibrator.ClearPulses();
    EXPECT_TRUE(vibrator.Pulses().empty());
    vibrator.Vibrate(20);
    EXPECT_EQ(vibrator.Pulses(), std::vector<int64_t>{20});
}

TEST_F(VibratorTest, DeviceSinkPlaysExactlyTheRecordedPulses)
{
    std::vector<int64_t> played;
    vibrator.SetDeviceSink([&](int64_t ms) { played.push_back(ms); });
    vibrator.Vibrate(30);
    vibrator.Vibrate(0);
    vibrator.Vibrate(60);
    EXPECT_EQ(played, (std::vector<int64_t>{30, 60}));
    EXPECT_EQ(vibrator.Pulses(), played);

    // Without a sink (a headless run) pulses are still recorded.
    vibrator.SetDeviceSink({});
    vibrator.Vibrate(90);
    EXPECT_EQ(played.size(), 2u);
    EXPECT_EQ(vibrator.Pulses(), (std::vector<int64_t>{30, 60, 90}));
}

TEST_F(VibratorTest, WithoutAVibratorNothingIsRecordedOrPlayed)
{
    int played = 0;
    vibrator.SetDeviceSink([&](int64_t) { ++played; });
    vibrator.SetAvailable(false);
    EXPECT_FALSE(vibrator.Available());
    vibrator.Vibrate(50);
    EXPECT_TRUE(vibrator.Pulses().empty());
    EXPECT_EQ(played, 0);

    // The pulse refused above is not made up for later, while the sink set before the switch still
    // works.
    vibrator.SetAvailable(true);
    vibrator.Vibrate(50);
    EXPECT_EQ(vibrator.Pulses(), std::vector<int64_t>{50});
    EXPECT_EQ(played, 1);
}
