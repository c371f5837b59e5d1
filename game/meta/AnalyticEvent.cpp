/*
 * Hands an event to the runtime's analytics service and flushes only afterwards, so the flush can
 * include that event.
 */
#include "game/meta/AnalyticEvent.h"

#include "engine/platform/Runtime.h"

namespace tidewell::analytic {

void AnalyticEvent::Report(std::string_view name, const Parameters& parameters, bool flush)
{
    engine::AnalyticsService& service = engine::Runtime::Instance().Analytics();
    service.Report(name, parameters);
    if (flush) service.Flush();
}

} // namespace tidewell::analytic
