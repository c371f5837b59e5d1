#pragma once

#include <chrono>

namespace engine::client {

// Holds the loop to the game's target frame rate (Time::TargetFrameRate, when it asks for
// one) by sleeping out the rest of each frame. Vsync, where the display has it, paces the
// swaps as well; the sleep matters where it does not (a virtual display, a desktop with
// vsync off) and when the target is below the display's rate. Frame ends are kept on a
// fixed grid, so sleeping a little long now and then does not slow the average.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Called once per frame, after the swap. A target of 0 or less does not wait.
    void Wait(int targetFps);

private:
    Clock::time_point _next{};
};

} // namespace engine::client
