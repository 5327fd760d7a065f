// The real program under Xvfb from launch through its start-up frames: a logo
// shows first, then the title, whose overlays fade out; Return on the logos
// skips to the title, and Return on the settled title leaves it. The screen
// is read in regions where the placeholder pictures are known; the times are
// printed for the record (the benchmark measures the start-up).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

#include "support/game_copy.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
            out.append(buffer, n);
        }
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
        out.pop_back();
    }
    return out;
}

// A region of the logical screen (the window stays 800x512).
struct Region {
    int x, y, width, height;
};
// The logo's band of strokes: dark while a logo shows.
constexpr Region kLogo{250, 235, 300, 40};
constexpr double kLogoShown = 0.6;
// The left part of the title line: dark on the title from its first tick, and
// beside the logos.
constexpr Region kTitleLine{100, 248, 130, 3};
constexpr double kTitleLineShown = 0.5;
// The game's title picture under the overlay that fades out first: at most
// this bright once the overlay has (almost) gone.
constexpr Region kTitle{220, 150, 360, 80};
constexpr double kTitleSettled = 0.75;

// Mean brightness 0..1 of the region in a screenshot of the window.
double region_mean(const std::string& window, Region r) {
    const std::string shot = "/tmp/salt-journey-" + std::to_string(getpid()) + ".png";
    run("/usr/bin/import -window " + window + " " + shot + " 2>/dev/null");
    const std::string mean =
        run("/usr/bin/convert " + shot + " -crop " + std::to_string(r.width) + "x" +
            std::to_string(r.height) + "+" + std::to_string(r.x) + "+" + std::to_string(r.y) +
            " +repage -colorspace Gray -format '%[fx:mean]' info: 2>/dev/null");
    std::filesystem::remove(shot);
    return mean.empty() ? -1.0 : std::stod(mean);
}

// Seconds since `start` at which the test first held, or -1 after `limit`.
double wait_until(Clock::time_point start, double limit, const std::function<bool()>& test) {
    while (std::chrono::duration<double>(Clock::now() - start).count() < limit) {
        if (test()) {
            return std::chrono::duration<double>(Clock::now() - start).count();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1.0;
}

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        const std::string log = game.path() + "/log.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::filesystem::current_path(game.path());
        char* argv[] = {const_cast<char*>(SALT_GAME_EXE), nullptr};
        started = Clock::now();
        ASSERT_EQ(posix_spawn(&pid, SALT_GAME_EXE, &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        window = run("timeout 20 xdotool search --sync --name '^Salt of Embers$' | head -1");
        ASSERT_FALSE(window.empty()) << "no window titled Salt of Embers";
    }
    void TearDown() override {
        if (pid <= 0) {
            return;
        }
        if (!window.empty()) {
            run(std::string(SALT_CLOSE_WINDOW_EXE) + " " + window);
        }
        int status = 0;
        bool exited = false;
        for (int i = 0; i < 200 && !exited; ++i) {
            exited = waitpid(pid, &status, WNOHANG) == pid;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(exited && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    void press_return() { run("xdotool windowfocus --sync " + window + " key Return"); }
    bool below(Region r, double level) { return region_mean(window, r) < level; }

    PortableGameCopy game{SALT_GAME_DIR};
    pid_t pid = 0;
    std::string window;
    Clock::time_point started;
};

TEST_F(Journey, LogosThenTheTitleThenReturnLeavesTheSettledTitle) {
    const double logo = wait_until(started, 4.0, [&] { return below(kLogo, kLogoShown); });
    ASSERT_GT(logo, 0) << "no logo";
    EXPECT_FALSE(below(kTitleLine, kTitleLineShown));
    const double title =
        wait_until(started, 10.0, [&] { return below(kTitleLine, kTitleLineShown); });
    ASSERT_GT(title, logo) << "no title after the logos";
    std::cout << "logo seen " << logo << " s, title " << title << " s after launch" << std::endl;

    // Settled: the title's overlay has faded out and the sliders are gone.
    ASSERT_GT(wait_until(started, title + 6.0, [&] { return below(kTitle, kTitleSettled); }), 0);
    const double line_mean = region_mean(window, kTitleLine);
    ASSERT_LT(line_mean, kTitleLineShown) << "the title ended before it settled";
    press_return();
    const auto pressed = Clock::now();
    EXPECT_GT(wait_until(pressed, 2.0,
                         [&] {
                             const double now = region_mean(window, kTitleLine);
                             return now > line_mean + 0.1 || now < line_mean - 0.1;
                         }),
              0)
        << "Return did not leave the title";
}

TEST_F(Journey, ReturnOnTheLogosSkipsToTheTitle) {
    ASSERT_GT(wait_until(started, 4.0, [&] { return below(kLogo, kLogoShown); }), 0) << "no logo";
    press_return();
    const double title =
        wait_until(started, 10.0, [&] { return below(kTitleLine, kTitleLineShown); });
    ASSERT_GT(title, 0) << "no title";
    // The logos alone last 270 ticks (4.5 s); the title came before them.
    EXPECT_LT(title, 4.5);
}

}  // namespace
