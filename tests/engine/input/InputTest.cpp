/*
 * Floods the Input queue with moves, pointer buttons and Space keys before any frame begins, then
 * drains it frame by frame, checking that presses and releases all arrive, in order and in the
 * right place. Input's state is static, so the test resets it before and after.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(InputTest, AFullQueueNeverDropsAPressOrARelease)
{
    Input::Reset();
    // A long stall (a slow frame, a paused window) with a busy finger: far more events than
    // one frame's worth, most of them pointer moves.
    constexpr int PRESSES = 400;
    for (int i = 0; i < PRESSES; ++i) {
        for (int m = 0; m < 20; ++m) Input::QueuePointerMove({static_cast<float>(i), static_cast<float>(m)});
        Input::QueuePointerButton(true);
        Input::QueueKey(Key::Space, true);
        Input::QueuePointerMove({static_cast<float>(i), 100.0f});
        Input::QueuePointerButton(false);
        Input::QueueKey(Key::Space, false);
    }
    int presses = 0, releases = 0, keyPresses = 0;
    // Allows 1600 frames for 400 press and release pairs, so the queue may spread its events over
    // several frames.
    for (int frame = 0; frame < 4 * PRESSES; ++frame) {
        Input::BeginFrame();
        if (Input::PointerPressed()) {
            EXPECT_EQ(presses, releases) << "a press follows a release";
            // Press number i was queued after moves to x = i, so the count of earlier presses is
            // the x to expect.
            EXPECT_EQ(Input::PointerPosition().x, static_cast<float>(presses)) << "the press lands where it was made";
            ++presses;
        }
        if (Input::PointerReleased()) {
            ++releases;
            EXPECT_EQ(presses, releases) << "a release follows its press";
        }
        if (Input::GetKeyDown(Key::Space)) ++keyPresses;
    }
    EXPECT_EQ(presses, PRESSES);
    EXPECT_EQ(releases, PRESSES);
    EXPECT_EQ(keyPresses, PRESSES);
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::Reset();
}
