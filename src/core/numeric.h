// Number conversions shared by the whole runtime.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Truncates toward zero into an int32, saturating: NaN gives 0, values beyond
// the range give the nearest limit. Every "convert to integer" of the game's
// arithmetic goes through this, so no input can reach undefined behaviour.
constexpr int32_t truncate_to_int(double v) {
    if (v != v) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(v);
}
