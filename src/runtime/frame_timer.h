// FrameTimer: paces the main loop and measures each tick's time step.
// Depends on core/platform.h (the millisecond clock).
#pragma once

struct FrameTimer {
    int target_rate = -1;      // ticks per second; -1 while the manager is being built
    double measured_rate = 0;  // 1 / dt of the last tick
    double last_tick_start = 0;
    double next_deadline = 0;
    double dt = 0;

    // Starts a tick at the platform clock's current time: moves the deadline on
    // by one period and measures the step since the last tick. A clock that
    // stepped backward gives a step of 1 ms; nothing else is clamped.
    void start_tick();
};
