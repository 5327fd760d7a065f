// What the hand-timed benchmarks share: a millisecond clock and the median of
// a run's samples. Depends on the standard library only.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <vector>

inline double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
