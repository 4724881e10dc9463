#pragma once
// The median of a run's timings: the middle one, the upper of the two middle ones for an even count.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace benchsupport {

inline double Median(std::vector<double> times) {
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

} // namespace benchsupport
