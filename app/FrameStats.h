#pragma once

#include <string>
#include <vector>

namespace app {

// The median and 99th percentile of a list of durations in seconds, as "median X ms, p99 Y ms".
std::string DescribeDurations(std::vector<double> seconds);
// The median and the largest of a count taken every frame, as "median X, max Y a frame".
std::string DescribeCounts(std::vector<double> counts);

} // namespace app
