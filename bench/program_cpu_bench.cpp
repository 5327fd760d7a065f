// The processor time the real program takes under Xvfb, beside an empty
// frame's at the same time: an 800x512 window cleared and swapped 60 times a
// second by a child of this program, next to (not under) the game's window,
// while the game (launched in a portable copy of the game folder) stands in
// the main menu and then stands in play (slot 1 of a fresh copy: the world's
// default save, the Workshop). Each share is the time the process's threads
// ran (their scheduler statistics) over a window of 4 s, the two processes'
// over the same window, with Mesa's renderer on the calling thread
// (LP_NUM_THREADS=0). Measured side by side, the machine's other load weighs
// on both alike: measured one after the other, the empty frame's share alone
// varied by half between runs. Five windows follow each other in the menu and
// five in play; a ratio is the median of its windows' ratios, so that one
// window in which the host stalled either process does not decide it.
//
// Reported counters: empty_core_percent (the mean of its measures),
// menu_core_percent, play_core_percent (shares of one core, means over the
// windows), menu_ratio, play_ratio (over the empty frame's in the same
// window: the median of the windows) and menu_ratio_max, play_ratio_max (the
// highest window). Targets: the menu at most 3 and play at most 5 times the
// empty frame. Needs a display (scripts/test runs the benchmarks under Xvfb).
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/platform.h"
#include "core/window_glfw.h"
#include "support/running_game.h"

namespace {

constexpr double kMeasureSeconds = 4.0;
constexpr int kWindows = 5;
constexpr double kSettleSeconds = 2.0;

// The time the process's threads have run so far, in seconds; -1 when
// unknown. Read from each thread's scheduler statistics, in nanoseconds: the
// user and system times of /proc/<pid>/stat count in ticks of 10 ms, and over
// 12 s the empty frame's 2% of a core is only about 24 of them.
double process_seconds(pid_t pid) {
    std::error_code error;
    std::filesystem::directory_iterator threads("/proc/" + std::to_string(pid) + "/task", error);
    if (error) {
        return -1;
    }
    double nanoseconds = 0;
    bool any = false;
    for (const std::filesystem::directory_entry& thread : threads) {
        std::ifstream file(thread.path() / "schedstat");
        double ran = 0;
        if (file >> ran) {
            nanoseconds += ran;
            any = true;
        }
    }
    return any ? nanoseconds / 1e9 : -1;
}

// The two processes' shares of one core, in percent, over the same
// kMeasureSeconds; -1 for one that could not be read.
std::pair<double, double> core_percents(pid_t first, pid_t second) {
    const auto start = std::chrono::steady_clock::now();
    const double first_before = process_seconds(first);
    const double second_before = process_seconds(second);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    const double first_after = process_seconds(first);
    const double second_after = process_seconds(second);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto share = [wall](double before, double after) {
        return before < 0 || after < 0 ? -1 : (after - before) / wall * 100.0;
    };
    return {share(first_before, first_after), share(second_before, second_after)};
}

// The two processes' shares in kWindows windows one after the other.
struct Windows {
    std::vector<double> own, empty;  // per window, in percent of a core

    // False when either process could not be read in some window.
    bool measure(pid_t game, pid_t empty_frame) {
        for (int window = 0; window < kWindows; ++window) {
            const auto [game_share, empty_share] = core_percents(game, empty_frame);
            if (game_share < 0 || empty_share <= 0) {
                return false;
            }
            own.push_back(game_share);
            empty.push_back(empty_share);
        }
        return true;
    }

    static double mean(const std::vector<double>& values) {
        return std::accumulate(values.begin(), values.end(), 0.0) /
               static_cast<double>(values.size());
    }

    // The windows' ratios of the game's share to the empty frame's, lowest first.
    std::vector<double> sorted_ratios() const {
        std::vector<double> result;
        for (std::size_t i = 0; i < own.size(); ++i) {
            result.push_back(own[i] / empty[i]);
        }
        std::sort(result.begin(), result.end());
        return result;
    }
};

// In a child: the empty frame, cleared and swapped at 60 Hz until killed, in
// a window right of where the game's opens (the screen is 1920 wide).
[[noreturn]] void run_empty_frame() {
    GlfwWindow window;
    window.open(800, 512, false, "Empty frame");
    if (!window.is_open()) {
        _exit(1);
    }
    glfwSetWindowPos(glfwGetCurrentContext(), 1000, 0);
    glewInit();
    const double period = 1.0 / 60.0;
    double next = window.get_time();
    while (true) {
        window.poll_events();
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        window.swap_buffers();
        next += period;
        const double wait = next - window.get_time();
        if (wait > 0) {
            window.sleep_milliseconds(static_cast<int>(wait * 1000.0));
        }
    }
}

// Starts the empty frame; 0 when it could not.
pid_t start_empty_frame() {
    const pid_t pid = fork();
    if (pid == 0) {
        run_empty_frame();
    }
    return pid < 0 ? 0 : pid;
}

void stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

void BM_ProgramCpuBesideEmptyFrame(benchmark::State& state) {
    setenv("LP_NUM_THREADS", "0", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    for (auto _ : state) {
        const pid_t empty = start_empty_frame();
        if (empty == 0) {
            state.SkipWithError("the empty frame did not start");
            return;
        }
        RunningGame game;
        game.set_environment("LP_NUM_THREADS", "0");
        game.set_environment("ALSOFT_DRIVERS", "null");
        if (!game.launch() || !game.reach_menu()) {
            stop(empty);
            state.SkipWithError("the game's menu did not run");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        Windows menu, play;
        const bool menu_read = menu.measure(game.pid(), empty);
        if (!menu_read || !game.play_slot_1()) {
            stop(empty);
            state.SkipWithError(menu_read ? "play did not start" : "a process could not be read");
            return;
        }
        std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
        const bool play_read = play.measure(game.pid(), empty);
        game.close();
        stop(empty);
        if (!play_read) {
            state.SkipWithError("a process could not be read");
            return;
        }
        state.counters["empty_core_percent"] =
            (Windows::mean(menu.empty) + Windows::mean(play.empty)) / 2;
        state.counters["menu_core_percent"] = Windows::mean(menu.own);
        state.counters["play_core_percent"] = Windows::mean(play.own);
        const std::vector<double> menu_ratios = menu.sorted_ratios();
        const std::vector<double> play_ratios = play.sorted_ratios();
        state.counters["menu_ratio"] = menu_ratios[menu_ratios.size() / 2];
        state.counters["play_ratio"] = play_ratios[play_ratios.size() / 2];
        state.counters["menu_ratio_max"] = menu_ratios.back();
        state.counters["play_ratio_max"] = play_ratios.back();
    }
}

BENCHMARK(BM_ProgramCpuBesideEmptyFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
