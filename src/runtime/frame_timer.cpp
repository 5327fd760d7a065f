#include "runtime/frame_timer.h"

#include "core/platform.h"

void FrameTimer::start_tick() {
    const double now = get_time();
    next_deadline = now + 1.0 / target_rate;
    dt = now - last_tick_start;
    last_tick_start = now;
    if (dt < 0) {
        dt = 0.001;
    }
    measured_rate = 1.0 / dt;
}
