#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace engine::gl {

// A profiling aid: with TIDEWELL_PASS_TIMES set in the environment, each pass of a frame
// is waited for (glFinish) and timed, and the median of every pass is printed to stderr when
// the renderer goes. The waits cost the driver its overlap of passes, so the sum is a little
// above a frame's real time; without the variable, marks cost one test.
class PassTimer {
public:
    // Reads TIDEWELL_PASS_TIMES once.
    PassTimer();
    // Prints the medians, when on.
    ~PassTimer();
    PassTimer(const PassTimer&) = delete;
    PassTimer& operator=(const PassTimer&) = delete;

    // Whether passes are being timed.
    bool On() const { return _on; }
    // Waits for the work so far and starts the clock for the next pass.
    void Start();
    // Waits for the work since the last mark and books its time to `pass`.
    void Mark(const char* pass);

private:
    bool _on = false;
    std::chrono::steady_clock::time_point _last;
    std::vector<std::pair<std::string, std::vector<double>>> _passes;
};

} // namespace engine::gl
