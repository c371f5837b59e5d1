#pragma once

#include "engine/platform/AnalyticsService.h"

#include <string_view>

namespace tidewell::analytic {

// What the analytics senders share: the guard that keeps every failure away from the game,
// and the report of one event with its optional flush.
class AnalyticEvent {
public:
    using Parameters = engine::AnalyticsService::Parameters;

    // Runs `body` and drops anything it throws: an event that fails is lost, the game goes on.
    template <class Body>
    static void Guarded(Body&& body) noexcept
    {
        try {
            body();
        } catch (...) {
            // Analytics never reach the game.
        }
    }

    // Reports `name` with `parameters` to the running analytics service and, with `flush`,
    // asks it to send its buffer now. Throws when there is no service.
    static void Report(std::string_view name, const Parameters& parameters, bool flush);
};

} // namespace tidewell::analytic
