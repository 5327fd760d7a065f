// The real program under Xvfb: it opens its window, draws the logical screen
// letterboxed, prints its timing lines and exits cleanly when the window closes.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "support/running_game.h"

namespace {

bool drawn(ScreenColour c) {
    return c.r != 0 || c.g != 0 || c.b != 0;
}

TEST(Startup, OpensDrawsLetterboxedAndClosesCleanly) {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
    RunningGame game;
    ASSERT_TRUE(game.launch()) << "no window titled Salt of Embers";
    ScreenPicture first;
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return !(first = game.grab()).empty(); }))
        << "the window could not be read";
    EXPECT_EQ(first.width(), 800);
    EXPECT_EQ(first.height(), 512);

    // 1024x768 shows the picture at 1023x655, 56 pixels below the top, and
    // black above and below it. The new size shows from the game's next drawn
    // frame, which a busy machine may hold back for a while, and whichever
    // start-up screen it shows by then may have black parts (the menu fades
    // in from black): wait for what is drawn to lie between the black bands and
    // fill most of the room between them.
    run_command("xdotool windowsize " + game.window() + " 1024 768");
    constexpr ScreenRegion kWindow{0, 0, 1024, 768};
    constexpr int kTop = 56, kBottom = 56 + 655;
    ScreenPicture shot;
    ScreenBox picture;
    EXPECT_TRUE(game.wait_for(kStepLimit,
                              [&] {
                                  shot = game.grab();
                                  picture = shot.find_if(kWindow, drawn);
                                  return shot.width() == 1024 && picture.found &&
                                         picture.y >= kTop &&
                                         picture.y + picture.height <= kBottom &&
                                         picture.height > (kBottom - kTop) / 2;
                              }))
        << "drawn from y " << picture.y << ", " << picture.height << " rows; screen in "
        << shot.save("letterbox");

    // The first tick switches frames and draws nothing; the next timing lines
    // come 200 ticks later.
    game.wait_for(kStepLimit, [&] { return game.log().find("Draw took ") != std::string::npos; });
    EXPECT_EQ(game.close(), 0) << "the program did not end cleanly after its window closed";
    for (const char* line : {"Framerate: ", "Event update took ", "Draw took "}) {
        EXPECT_NE(game.log().find(line), std::string::npos) << line << "\n" << game.log();
    }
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
