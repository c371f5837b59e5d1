/*
 * Checks the arithmetic between raw device input and the engine's values, and the timing of the
 * frame limiter. The mapping functions are called directly with numbers, so no window or device is
 * needed. Only the limiter's test depends on real time.
 */
#include "engine/client/FramePacer.h"
#include "engine/client/InputMapping.h"

#include <gtest/gtest.h>

using namespace engine;
using engine::client::FramePacer;
using engine::client::InputMapping;

namespace {

// SDL scancodes are USB HID usage numbers, fixed by that standard.
constexpr int HID_A = 4, HID_D = 7, HID_F = 9, HID_P = 19, HID_S = 22, HID_W = 26, HID_Q = 20;
constexpr int HID_RETURN = 40, HID_ESCAPE = 41, HID_SPACE = 44;
constexpr int HID_RIGHT = 79, HID_LEFT = 80, HID_DOWN = 81, HID_UP = 82;
constexpr int HID_1 = 30, HID_4 = 33, HID_KP_1 = 89, HID_KP_4 = 92;

TEST(InputMappingTest, GameKeysByPlace)
{
    const std::pair<int, Key> keys[] = {
        {HID_W, Key::W},         {HID_A, Key::A},           {HID_S, Key::S},           {HID_D, Key::D},
        {HID_UP, Key::Up},       {HID_DOWN, Key::Down},     {HID_LEFT, Key::Left},     {HID_RIGHT, Key::Right},
        {HID_SPACE, Key::Space}, {HID_ESCAPE, Key::Escape}, {HID_RETURN, Key::Return}, {HID_P, Key::P},
        {HID_F, Key::F},         {HID_1, Key::Alpha1},      {HID_4, Key::Alpha4},      {HID_KP_1, Key::Alpha1},
        {HID_KP_4, Key::Alpha4}};
    // The digit row and the keypad lead to the same keys, so several scancodes may share one
    // result.
    for (const auto& [scancode, key] : keys) EXPECT_EQ(InputMapping::KeyForScancode(scancode), key) << scancode;
    EXPECT_EQ(InputMapping::KeyForScancode(HID_Q), Key::None);
}

TEST(InputMappingTest, PointerIsInDrawablePixelsFromTheBottomLeft)
{
    // Windows count y down from the top while the engine counts up from the bottom: 240 - 20 =
    // 220.
    const Vec2 plain = InputMapping::PointerFromWindow(10, 20, 320, 240, 320, 240);
    EXPECT_FLOAT_EQ(plain.x, 10.0f);
    EXPECT_FLOAT_EQ(plain.y, 220.0f);
    // A high-DPI window: twice the pixels of its points.
    const Vec2 retina = InputMapping::PointerFromWindow(10, 20, 320, 240, 640, 480);
    EXPECT_FLOAT_EQ(retina.x, 20.0f);
    EXPECT_FLOAT_EQ(retina.y, 440.0f);
    // Touches come as fractions of the window: 0.25 × 640 = 160 across, and (1 - 0.25) × 480 = 360
    // up.
    const Vec2 touch = InputMapping::PointerFromTouch(0.25f, 0.25f, 640, 480);
    EXPECT_FLOAT_EQ(touch.x, 160.0f);
    EXPECT_FLOAT_EQ(touch.y, 360.0f);
}

TEST(InputMappingTest, StickHasADeadZoneAndReachesTheRim)
{
    // Each axis is at about 0.09 of its range, the two together at about 0.13, which must still
    // read as exactly zero.
    EXPECT_EQ(InputMapping::Stick(3000, -3000), Vec2(0, 0));
    // The stick's raw y grows downwards, so its lowest value is full up. The raw range is uneven,
    // -32768 to 32767, yet both ends must reach exactly 1.
    const Vec2 up = InputMapping::Stick(0, -32768);
    EXPECT_FLOAT_EQ(up.x, 0.0f);
    EXPECT_FLOAT_EQ(up.y, 1.0f);
    const Vec2 right = InputMapping::Stick(32767, 0);
    EXPECT_FLOAT_EQ(right.x, 1.0f);
    // Half a push down reads as less than half, but still well clear of zero.
    const Vec2 half = InputMapping::Stick(0, 16384);
    EXPECT_LT(half.y, -0.35f);
    EXPECT_GT(half.y, -0.5f);
}

TEST(FramePacerTest, WaitsOutEachFrameAtTheTarget)
{
    FramePacer pacer;
    const auto start = FramePacer::Clock::now();
    for (int i = 0; i < 10; ++i) pacer.Wait(200);
    // Only a lower bound is tested, nine frames of 5 ms or 45 ms, because a busy machine may make
    // any wait longer.
    const double seconds = std::chrono::duration<double>(FramePacer::Clock::now() - start).count();
    // Ten frames at 200 a second take at least nine frame times (the first starts the grid).
    EXPECT_GE(seconds, 9 * 0.005);
}

} // namespace
