#include "app/StopSignals.h"

#include <cstdio>
#include <unistd.h>

namespace app {

StopSignals::StopSignals()
{
    struct sigaction action = {};
    action.sa_handler = &StopSignals::Handle;
    sigemptyset(&action.sa_mask);
    // Writes under way are finished rather than cut short.
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &action, &_previous[i]);
}

StopSignals::~StopSignals()
{
    for (int i = 0; i < 3; ++i) sigaction(SIGNALS[i], &_previous[i], nullptr);
}

void StopSignals::Handle(int signal)
{
    // The first one counts; a second press of Ctrl-C while the run winds down changes nothing.
    if (_received == 0) _received = signal;
}

void StopSignals::EndByReceived()
{
    const int signal = _received;
    if (signal == 0) return;
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    std::raise(signal);
    _exit(128 + signal); // only if the signal is blocked
}

} // namespace app
