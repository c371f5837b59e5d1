#pragma once

#include <csignal>

namespace app {

// Lets SIGTERM, SIGINT and SIGHUP end a run the way its bound does: the frame under way is
// finished, the summary printed and every file closed. EndByReceived then ends the process by
// that same signal, so whoever started the game sees why it stopped. One at a time.
class StopSignals {
public:
    // Takes the three signals until destroyed.
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked the run to stop, 0 while none did.
    static int Received() { return _received; }
    // After the run has cleaned up: ends the process by the signal received (its default
    // action, once the output is flushed). Returns at once when none was received.
    static void EndByReceived();

private:
    static void Handle(int signal);

    static constexpr int SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
    static inline volatile std::sig_atomic_t _received = 0;
    struct sigaction _previous[3] = {};
};

} // namespace app
