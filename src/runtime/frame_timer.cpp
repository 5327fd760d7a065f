// The main loop's pacing; see frame_timer.h.
#include "runtime/frame_timer.h"

#include "core/platform.h"

void FrameTimer::start_tick() {
    const double now = get_time();
    const double period = 1.0 / target_rate;
    // The deadline is carried from tick to tick rather than set from this tick's
    // start: the clock and the sleeps are whole milliseconds, so a deadline set
    // from `now` makes every tick 17 ms long (58.8 ticks per second), while a
    // carried one lets the sleeps alternate and keeps 60 in the long run. A
    // hiccup of a few periods (a slow swap, a busy machine) is caught up by the
    // next ticks sleeping less, so the long-run rate holds. The schedule starts
    // again from now when the last tick ended more than kCatchUpPeriods late (a
    // stall: no burst of short ticks to catch up), or when this tick starts half
    // a period or more before the deadline, which only happens when the last
    // tick did not sleep (a frame switch) or the clock went back.
    constexpr double kCatchUpPeriods = 4;
    if (now > next_deadline + kCatchUpPeriods * period || now <= next_deadline - period / 2) {
        next_deadline = now + period;
    } else {
        next_deadline += period;
    }
    dt = now - last_tick_start;
    last_tick_start = now;
    if (dt < 0) {
        dt = 0.001;
    }
    measured_rate = 1.0 / dt;
}
