// Launch to the first logo drawn: the real program starts in a portable copy
// of the game folder (so its settings stay in the copy), and the time from
// the spawn until the first logo's pixels are on the screen is measured by
// reading the window through Xlib every millisecond. It includes the process
// start, the window and GL set-up, the font, the image table and the logos'
// picture preload, and the 14 ticks before the logo shows.
//
// Reported counter: launch_to_logo_ms (median; target under 1500, goal 500).
// Needs a display (scripts/test runs the benchmarks under Xvfb).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The first logo is a dark plate with a rim in its accent colour, 320 pixels
// wide in the middle of the window: the band across the window's middle row
// crosses the rim's left and right sides.
constexpr unsigned long kFirstLogoRim = 0xC85028;  // rgb(200, 80, 40)
constexpr int kBandY = 256;
constexpr int kBandX = 200;
constexpr int kBandWidth = 400;
constexpr double kGiveUpSeconds = 20.0;

// The game folder copied to a fresh temporary folder with "Portable Mode" 1.
std::string portable_copy() {
    std::string dir = (fs::temp_directory_path() / "salt_bench.XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        return "";
    }
    fs::copy(SALT_GAME_DIR, dir, fs::copy_options::recursive);
    const std::string ini = dir + "/Game.ini";
    std::stringstream text;
    text << std::ifstream(ini).rdbuf();
    std::ofstream(ini, std::ios::trunc) << std::regex_replace(
        text.str(), std::regex("Portable Mode *= *[0-9]+"), "Portable Mode = 1");
    return dir;
}

Window find_window(Display* display, Window root) {
    char* name = nullptr;
    if (XFetchName(display, root, &name) && name != nullptr) {
        const bool match = std::strcmp(name, "Salt of Embers") == 0;
        XFree(name);
        if (match) {
            return root;
        }
    }
    Window parent = 0, unused = 0;
    Window* children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, root, &unused, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && found == 0; ++i) {
            found = find_window(display, children[i]);
        }
        XFree(children);
    }
    return found;
}

bool shows_logo(Display* display, Window window) {
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    XImage* row = XGetImage(display, window, kBandX, kBandY, kBandWidth, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(old);
    if (row == nullptr) {
        return false;
    }
    bool found = false;
    for (int x = 0; x < kBandWidth && !found; ++x) {
        found = (XGetPixel(row, x, 0) & 0xFFFFFF) == kFirstLogoRim;
    }
    XDestroyImage(row);
    return found;
}

// Milliseconds from the spawn to the first logo on screen; -1 when none came.
double launch_to_logo_ms(Display* display, const std::string& folder) {
    fs::current_path(folder);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(SALT_GAME_EXE), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (posix_spawn(&pid, SALT_GAME_EXE, &actions, nullptr, argv, environ) != 0) {
        return -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    double ms = -1;
    Window window = 0;
    while (std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
        if (window == 0) {
            window = find_window(display, DefaultRootWindow(display));
        }
        if (window != 0 && shows_logo(display, window)) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return ms;
}

void BM_LaunchToFirstLogo(benchmark::State& state) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    setenv("ALSOFT_DRIVERS", "null", 0);
    const fs::path old_cwd = fs::current_path();
    const std::string folder = portable_copy();
    std::vector<double> times;
    for (auto _ : state) {
        const double ms = launch_to_logo_ms(display, folder);
        if (ms < 0) {
            state.SkipWithError("no logo on screen");
            break;
        }
        times.push_back(ms);
        state.SetIterationTime(ms / 1000.0);
    }
    fs::current_path(old_cwd);
    fs::remove_all(folder);
    XCloseDisplay(display);
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        state.counters["launch_to_logo_ms"] = times[times.size() / 2];
    }
}
BENCHMARK(BM_LaunchToFirstLogo)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
