/*
 * Summarises per-frame samples as short text for the run's statistics: both functions take their
 * list by value, so sorting it leaves the caller's samples in order.
 */
#include "app/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace app {

std::string DescribeDurations(std::vector<double> seconds)
{
    if (seconds.empty()) return "none measured";
    std::sort(seconds.begin(), seconds.end());
    const auto at = [&](double q) {
        // Nearest rank, so the result is a measured value: with 10 samples the median is index 4
        // and p99 is index 9.
        const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(seconds.size()))) - 1;
        return seconds[std::min(i, seconds.size() - 1)] * 1000.0;
    };
    char text[128];
    std::snprintf(text, sizeof text, "median %.3f ms, p99 %.3f ms over %zu", at(0.5), at(0.99), seconds.size());
    return text;
}

std::string DescribeCounts(std::vector<double> counts)
{
    if (counts.empty()) return "none counted";
    std::sort(counts.begin(), counts.end());
    // An even count takes the lower middle: 4 counts give index 1.
    const double median = counts[(counts.size() - 1) / 2];
    char text[128];
    std::snprintf(text, sizeof text, "median %.0f, max %.0f a frame over %zu", median, counts.back(), counts.size());
    return text;
}

} // namespace app
