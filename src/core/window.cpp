/*
 * Keeps the current Window pointer and turns sleep lengths in seconds into whole milliseconds.
 */
#include "core/window.h"

#include <cmath>

namespace {
Window* current_window = nullptr;
}

Window* get_window() {
    return current_window;
}

void set_window(Window* window) {
    current_window = window;
}

int sleep_milliseconds_for(double seconds) {
    if (seconds == 0.0) {
        return 0;
    }
    // Written negated so NaN and negative lengths also sleep 1 ms.
    if (!(seconds >= 0.001)) {
        return 1;
    }
    if (seconds > 3600.0) {
        return 3600 * 1000;
    }
    return static_cast<int>(std::lround(seconds * 1000.0));
}
