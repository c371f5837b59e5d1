/*
 * Collects per-pass durations between successive marks and reports medians on destruction. Start
 * must come before a frame's first Mark, or that pass also counts the time since the previous
 * mark.
 */
#include "engine/client/gl/PassTimer.h"

#include "engine/client/gl/GlApi.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace engine::gl {

PassTimer::PassTimer() : _on(std::getenv("TIDEWELL_PASS_TIMES") != nullptr) {}

PassTimer::~PassTimer()
{
    for (auto& [name, times] : _passes) {
        if (times.empty()) continue;
        std::sort(times.begin(), times.end());
        // With an even count this is the upper middle value: of 4 samples, the third smallest.
        std::fprintf(stderr, "pass %-10s median %.3f ms over %zu\n", name.c_str(), times[times.size() / 2],
                     times.size());
    }
}

void PassTimer::Start()
{
    if (!_on) return;
    glFinish();
    _last = std::chrono::steady_clock::now();
}

void PassTimer::Mark(const char* pass)
{
    if (!_on) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    auto found = std::find_if(_passes.begin(), _passes.end(), [&](const auto& p) { return p.first == pass; });
    // Appending keeps the report in the order passes were first marked.
    if (found == _passes.end()) found = _passes.insert(_passes.end(), {pass, {}});
    found->second.push_back(std::chrono::duration<double, std::milli>(now - _last).count());
    _last = now;
}

} // namespace engine::gl
