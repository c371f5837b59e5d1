/*
 * Boils measured times down to one line of text, sorting its own copy so the caller's order stays.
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
        // Nearest rank: of 10 values, 0.5 gives index 4 and 0.99 gives ceil(9.9) - 1 = 9.
        const size_t i = static_cast<size_t>(std::ceil(q * static_cast<double>(seconds.size()))) - 1;
        return seconds[std::min(i, seconds.size() - 1)] * 1000.0;
    };
    char text[128];
    std::snprintf(text, sizeof text, "median %.3f ms, p99 %.3f ms over %zu", at(0.5), at(0.99), seconds.size());
    return text;
}

} // namespace app
