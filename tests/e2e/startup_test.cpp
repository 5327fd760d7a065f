// The real program under Xvfb: it opens its window, draws the logical screen
// letterboxed, prints its timing lines and exits cleanly when the window closes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "support/game_copy.h"
#include "support/running_game.h"

extern char** environ;

namespace {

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

// The colour of one window pixel as "r,g,b".
std::string pixel(const std::string& window, int x, int y) {
    const std::string shot = "/tmp/salt-e2e-" + std::to_string(getpid()) + ".png";
    run("/usr/bin/import -window " + window + " " + shot);
    const std::string colour =
        run("/usr/bin/convert " + shot + " -format '%[fx:int(255*p{" + std::to_string(x) + "," +
            std::to_string(y) + "}.r+0.5)],%[fx:int(255*p{" + std::to_string(x) + "," +
            std::to_string(y) + "}.g+0.5)],%[fx:int(255*p{" + std::to_string(x) + "," +
            std::to_string(y) + "}.b+0.5)]' info:");
    std::filesystem::remove(shot);
    return colour;
}

std::string read_text(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool wait_for_exit(pid_t pid, int& status, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

TEST(Startup, OpensDrawsLetterboxedAndClosesCleanly) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    const std::string log = "/tmp/salt-e2e-" + std::to_string(getpid()) + ".log";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A portable copy keeps the settings folder out of the user's home.
    const PortableGameCopy game(SALT_GAME_DIR);
    std::filesystem::current_path(game.path());
    char* argv[] = {const_cast<char*>(SALT_GAME_EXE), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, SALT_GAME_EXE, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string window =
        run("timeout 30 xdotool search --sync --name '^Salt of Embers$' | head -1");
    ASSERT_FALSE(window.empty()) << "no window titled Salt of Embers";
    EXPECT_EQ(run("xwininfo -id " + window + " | awk '/Width:|Height:/ {print $2}' | paste -sd x"),
              "800x512");

    // 1024x768 shows the picture at 1023x655, 56 pixels below the top.
    run("xdotool windowsize " + window + " 1024 768");
    // The new size shows from the game's next drawn frame, which a busy
    // machine may hold back for a while: wait for the top band to turn black
    // (it is not until then) rather than a fixed time.
    RunningGame::wait_until(RunningGame::Clock::now(), kStepLimit,
                            [&] { return pixel(window, 512, 20) == "0,0,0"; });
    EXPECT_EQ(pixel(window, 512, 20), "0,0,0");
    EXPECT_EQ(pixel(window, 64, 384), "255,255,255");  // beside the logos
    EXPECT_EQ(pixel(window, 512, 740), "0,0,0");

    // The first tick switches frames and draws nothing; the next timing lines
    // come 200 ticks later.
    RunningGame::wait_until(RunningGame::Clock::now(), kStepLimit,
                            [&] { return read_text(log).find("Draw took ") != std::string::npos; });
    run(std::string(SALT_CLOSE_WINDOW_EXE) + " " + window);
    int status = 0;
    const bool exited = wait_for_exit(pid, status, int(kStepLimit));
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    ASSERT_TRUE(exited) << "the program did not end after its window closed";
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* line : {"Framerate: ", "Event update took ", "Draw took "}) {
        EXPECT_NE(text.str().find(line), std::string::npos) << line << "\n" << text.str();
    }
    std::filesystem::remove(log);
}

// With no display the window cannot open; the program ends with the lines and
// status of a missing OpenGL extension instead of running on without a window.
TEST(Startup, WithoutADisplayQuitsAsForAMissingExtension) {
    const std::string command = "cd '" + std::string(SALT_GAME_DIR) +
                                "' && env -u DISPLAY -u WAYLAND_DISPLAY ALSOFT_DRIVERS=null "
                                "timeout 20 '" +
                                std::string(SALT_GAME_EXE) + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        out.append(buffer, n);
    }
    const int status = pclose(pipe);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1) << out;
    const std::string expected =
        "OpenGL extension 'GL_EXT_framebuffer_object' not supported.\n"
        "Not all OpenGL extensions supported. Quitting...\n";
    ASSERT_GE(out.size(), expected.size()) << out;
    EXPECT_EQ(out.substr(out.size() - expected.size()), expected) << out;
}

}  // namespace
