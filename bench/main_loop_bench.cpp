// The main loop's pacing with the real window (run under Xvfb): ticks per
// second over a 20-second run and the processor time an idle frame costs, as a
// share of one core. Targets: 60 ticks per second within 1%, under 10% of a core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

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

constexpr double kSeconds = 20.0;
double run_start = 0;
int ticks = 0;

// Ends the run after kSeconds by closing the loop through a quit request.
class TimedFrame : public Frame {
public:
    explicit TimedFrame(GameManager* m) : Frame("Bench", 800, 512, Color(255, 255, 255), 0, m) {}
    void handle_events() override {
        ++ticks;
        if (get_time() - run_start >= kSeconds) {
            quit = true;
        }
    }
};

void BM_IdleLoop(benchmark::State& state) {
    static GameManager* manager = nullptr;
    for (auto _ : state) {
        std::cout.setstate(std::ios::failbit);  // keep the timing lines out of the report
        if (!manager) {
            manager = new GameManager(std::make_unique<GlfwWindow>(), make_game_frames);
            global_manager = manager;
            manager->create_window(false);
        }
        TimedFrame frame(manager);
        manager->frame = &frame;
        ticks = 0;
        run_start = get_time();
        const double cpu0 = cpu_seconds();
        manager->run();
        const double wall = get_time() - run_start;
        const double cpu = cpu_seconds() - cpu0;
        manager->frame = nullptr;
        std::cout.clear();
        state.counters["ticks_per_second"] = ticks / wall;
        state.counters["deviation_percent"] = (ticks / wall - 60.0) / 60.0 * 100.0;
        state.counters["core_percent"] = cpu / wall * 100.0;
    }
}
BENCHMARK(BM_IdleLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
