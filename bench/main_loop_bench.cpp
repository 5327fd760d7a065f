// The main loop's pacing with the real window (run under Xvfb): ticks per
// second over a 20-second run and the processor time an idle frame costs, as a
// share of one core. Targets: 60 ticks per second within 0.5%; under 10% of a
// core with Mesa's software renderer on the calling thread (LP_NUM_THREADS=0).
// The same idle loop with Mesa's default renderer threads is reported beside
// it. Mesa reads LP_NUM_THREADS once, when the context is made, so each run
// has a process of its own: a child opens the window, runs the loop and sends
// its figures back through a pipe.
// The run is timed from the second tick: the first one draws and swaps for the
// first time (the renderer compiles its code, the server maps the window),
// 100-200 ms that are start-up, not pacing; it is reported on its own.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>

#include "core/platform.h"
#include "core/window_glfw.h"
#include "gameplay/frames_table.h"
#include "runtime/frame.h"
#include "runtime/game_manager.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double run_seconds = 0;
double first_tick_start = 0;
double run_start = 0;  // the second tick's start
double run_end = 0;    // the last tick's start
double cpu_at_start = 0;
double cpu_at_end = 0;
int ticks = 0;  // counted from the second tick

// Starts the clock at the second tick and ends the run after run_seconds by
// closing the loop through a quit request.
class TimedFrame : public Frame {
public:
    explicit TimedFrame(GameManager* m) : Frame("Bench", 800, 512, Color(255, 255, 255), 0, m) {}
    void handle_events() override {
        const double now = get_time();
        if (first_tick_start == 0) {
            first_tick_start = now;
            return;
        }
        if (run_start == 0) {
            run_start = now;
            cpu_at_start = cpu_seconds();
        }
        ++ticks;
        if (now - run_start >= run_seconds) {
            run_end = now;
            cpu_at_end = cpu_seconds();
            quit = true;
        }
    }
};

struct LoopFigures {
    int ticks;          // periods timed
    double wall;        // seconds
    double cpu;         // seconds of processor time, every thread of the process
    double first_tick;  // seconds the first tick took
};

// In the child: opens the window, runs the idle loop and returns its figures.
LoopFigures run_idle_loop(double seconds) {
    std::cout.setstate(std::ios::failbit);  // keep the timing lines out of the report
    auto* manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
    global_manager = manager;
    manager->create_window(false);
    TimedFrame frame(manager);
    manager->frame = &frame;
    run_seconds = seconds;
    manager->run();
    // The ticks from the second to the last start ticks - 1 periods apart; the
    // shutdown after the loop (closing the sound device) is not pacing either.
    return LoopFigures{ticks - 1, run_end - run_start, cpu_at_end - cpu_at_start,
                       run_start - first_tick_start};
}

// Runs the idle loop in a child process with LP_NUM_THREADS set to
// `renderer_threads` (unset when null); false when the child failed.
bool run_in_child(const char* renderer_threads, double seconds, LoopFigures& figures) {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        if (renderer_threads != nullptr) {
            setenv("LP_NUM_THREADS", renderer_threads, 1);
        } else {
            unsetenv("LP_NUM_THREADS");
        }
        const LoopFigures result = run_idle_loop(seconds);
        const bool sent = write(fds[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);  // no teardown of the window or the manager
    }
    close(fds[1]);
    const bool received = read(fds[0], &figures, sizeof figures) == sizeof figures;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return received && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void idle_loop(benchmark::State& state, const char* renderer_threads, double seconds) {
    for (auto _ : state) {
        LoopFigures figures{};
        if (!run_in_child(renderer_threads, seconds, figures)) {
            state.SkipWithError("the idle loop's process failed");
            return;
        }
        state.SetIterationTime(figures.wall);
        const double rate = figures.ticks / figures.wall;
        state.counters["ticks_per_second"] = rate;
        state.counters["deviation_percent"] = (rate - 60.0) / 60.0 * 100.0;
        state.counters["core_percent"] = figures.cpu / figures.wall * 100.0;
        state.counters["first_tick_ms"] = figures.first_tick * 1000.0;
    }
}

// The target run: renderer on the calling thread, 20 s.
void BM_IdleLoopRendererOnCallingThread(benchmark::State& state) {
    idle_loop(state, "0", 20.0);
}
// Beside it: Mesa's default renderer threads (a thread per core), 10 s.
void BM_IdleLoopDefaultRendererThreads(benchmark::State& state) {
    idle_loop(state, nullptr, 10.0);
}
BENCHMARK(BM_IdleLoopRendererOnCallingThread)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();
BENCHMARK(BM_IdleLoopDefaultRendererThreads)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
