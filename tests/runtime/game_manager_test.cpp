// The game manager run headless on the fake window: timing, letterbox and
// mouse mapping, the print cadence, frame switching, restarts and input.
#include "runtime/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cmath>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "core/background_file_writer.h"
#include "core/fake_window.h"
#include "core/platform.h"
#include "core/values.h"
#include "gameplay/frames_table.h"
#include "runtime/frame.h"
#include "support/child_process.h"
#include "support/held_writes.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

TEST(FrameTimer, StepsAndDeadlines) {
    double now = 10.0;
    set_time_source([&] { return now; });
    FrameTimer timer;
    timer.target_rate = 60;
    timer.last_tick_start = 8.0;

    timer.start_tick();  // the first tick takes all the time since construction
    EXPECT_DOUBLE_EQ(timer.dt, 2.0);
    EXPECT_DOUBLE_EQ(timer.measured_rate, 0.5);
    EXPECT_DOUBLE_EQ(timer.next_deadline, 10.0 + 1.0 / 60);

    now = 9.995;  // the clock stepped backward
    timer.start_tick();
    EXPECT_DOUBLE_EQ(timer.dt, 0.001);

    timer.start_tick();  // no time passed: 0 stays 0
    EXPECT_DOUBLE_EQ(timer.dt, 0.0);
    set_time_source(nullptr);
}

TEST(FrameTimer, CarriesTheDeadlineUnlessATickIsFarFromIt) {
    const double period = 1.0 / 60;
    const double deadline = 5.0;  // the deadline the last tick slept toward
    struct Case {
        const char* what;
        double now;
        double next_deadline;
    } cases[] = {
        {"on time", 5.0, deadline + period},
        {"woke half a millisecond early", 4.9995, deadline + period},
        {"a little late", 5.01, deadline + period},
        {"two periods late (a hiccup, caught up)", 5.0 + 2 * period, deadline + period},
        {"four periods late", 5.0 + 4 * period, deadline + period},
        {"more than four periods late (a stall)", 5.1, 5.1 + period},
        {"after a tick that did not sleep", 5.0 - period + 0.001, 5.001},
        {"the clock went back", 3.0, 3.0 + period},
    };
    for (const Case& c : cases) {
        set_time_source([&] { return c.now; });
        FrameTimer timer;
        timer.target_rate = 60;
        timer.next_deadline = deadline;
        timer.last_tick_start = 4.98;
        timer.start_tick();
        EXPECT_DOUBLE_EQ(timer.next_deadline, c.next_deadline) << c.what;
    }
    set_time_source(nullptr);
}

TEST(Sleep, RoundsLikeTheWindowLibrary) {
    struct Case {
        double seconds;
        int ms;
    } cases[] = {{0.0, 0}, {0.0004, 1}, {-0.5, 1}, {0.001, 1}, {0.0164, 16}, {0.0166, 17}};
    for (const Case& c : cases) {
        EXPECT_EQ(sleep_milliseconds_for(c.seconds), c.ms) << c.seconds;
    }
}

TEST(Letterbox, ScalesInSinglePrecisionAndCentres) {
    struct Case {
        int w, h;
        Letterbox box;
    } cases[] = {
        {1920, 1080, {116, 0, 1687, 1080}}, {1366, 768, {83, 0, 1200, 768}},
        {800, 600, {0, 44, 800, 512}},      {800, 512, {0, 0, 800, 512}},
        {1024, 768, {0, 56, 1023, 655}},    {1, 1, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compute_letterbox(c.w, c.h), c.box) << c.w << "x" << c.h;
    }
}

// Eight frames without event code, so that the manager's own behaviour shows
// without the game's frames acting in the same ticks.
FramesTable plain_frames(GameManager* m) {
    FramesTable table;
    for (int i = 0; i < 8; ++i) {
        table[static_cast<std::size_t>(i)] =
            std::make_unique<Frame>("Plain " + std::to_string(i), 800, 512, Color(), i, m);
    }
    return table;
}

// Runs a manager on a fake window whose clock the test owns.
class ManagerTest : public ::testing::Test {
protected:
    void SetUp() override { start(plain_frames); }
    void start(const FramesFactory& frames) {
        manager.reset();
        auto window = std::make_unique<FakeWindow>();
        fake = window.get();
        set_time_source([this] { return fake->now; });
        manager = std::make_unique<GameManager>(std::move(window), frames);
        global_manager = manager.get();
    }
    void TearDown() override {
        global_manager = nullptr;
        manager.reset();
        set_time_source(nullptr);
    }
    Frame& frame(int index) { return manager->get_frame(index); }

    FakeWindow* fake = nullptr;
    std::unique_ptr<GameManager> manager;
};

TEST_F(ManagerTest, StartsInitializationWithDefaultGlobals) {
    start(make_game_frames);
    EXPECT_EQ(manager->frame, &frame(0));
    EXPECT_EQ(manager->frame->name, "Initialization");
    const char* names[] = {"Initialization", "Logotypes",        "Game Title", "Main Menu",
                           "Gameplay",       "Jump To Gameplay", "Error",      "Credits"};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(frame(i).name, names[i]);
        EXPECT_EQ(frame(i).index, i);
        EXPECT_EQ(frame(i).height, i == 3 ? 3072 : 512);
        const bool black = i == 4 || i == 5;
        EXPECT_EQ(frame(i).background_color, black ? Color(0, 0, 0) : Color(255, 255, 255));
    }
    EXPECT_EQ(manager->values->get(3), 25);
    EXPECT_EQ(manager->strings->get(5), "Tovmere/Salt of Embers");
    EXPECT_EQ(manager->strings->get(4), "Tovmere\\Salt of Embers");
    EXPECT_EQ(manager->frame->global_values, manager->values.get());
}

TEST_F(ManagerTest, RestartRecreatesTheGlobalsAndSwitchesWithoutDrawing) {
    manager->values->set(7, 5);
    manager->values->set(40, 1);
    manager->frame->next_frame = -2;
    EXPECT_EQ(manager->update_frame(), 2);
    EXPECT_EQ(manager->values->get(7), 80);
    EXPECT_EQ(manager->values->size(), 12u);
    EXPECT_EQ(manager->frame, &frame(0));
    EXPECT_EQ(frame(0).visit_count, 1);
    EXPECT_EQ(frame(0).global_values, manager->values.get());
}

// The next frame may read what the last one handed to the background writer
// (the menu reads the slots Gameplay saved): a switch waits for the writes.
TEST_F(ManagerTest, AFrameSwitchLandsTheFileWritesHandedOver) {
    TempDir dir;
    const std::string path = dir.at("Slot 1.ini");
    WritesHeldUntilFlush held;
    background_file_writer().write(path, "[Player]\n");
    manager->frame->next_frame = 3;
    EXPECT_EQ(manager->update_frame(), 2);
    EXPECT_EQ(read_file_bytes(path), "[Player]\n");
}

TEST_F(ManagerTest, SwitchWinsOverQuitAndTheNextVisitStartsClean) {
    manager->set_frame(2);
    manager->frame->quit = true;
    manager->frame->next_frame = 3;
    EXPECT_EQ(manager->update_frame(), 2);
    EXPECT_EQ(manager->frame, &frame(3));
    manager->set_frame(2);
    EXPECT_EQ(manager->update_frame(), 1);  // the old quit request does not end this visit
}

TEST_F(ManagerTest, UnknownFrameIndexesAreIgnored) {
    begin_stdout_capture();
    manager->set_frame(8);
    manager->frame->next_frame = -3;
    EXPECT_EQ(manager->update_frame(), 1);
    const std::string out = end_stdout_capture();
    EXPECT_EQ(manager->frame, &frame(0));
    EXPECT_EQ(manager->frame->next_frame, -1);
    EXPECT_THAT(out, HasSubstr("Invalid frame index 8"));
    EXPECT_THAT(out, HasSubstr("Invalid frame index -3"));
}

TEST_F(ManagerTest, MouseMapsThroughTheLastLetterbox) {
    manager->create_window(false);
    fake->set_size(1920, 1080);
    manager->present();
    struct Case {
        int x, y, lx, ly;
    } cases[] = {{116, 0, 0, 0}, {100, 540, -7, 256}, {1802, 1079, 799, 511}};
    for (const Case& c : cases) {
        fake->set_cursor(c.x, c.y);
        manager->update_mouse_position();
        EXPECT_EQ(manager->mouse_x, c.lx) << c.x;
        EXPECT_EQ(manager->mouse_y, c.ly) << c.y;
    }
    fake->set_size(1, 1);
    manager->present();
    fake->set_cursor(5, 5);
    manager->update_mouse_position();  // a one-pixel window does not divide by zero
    EXPECT_EQ(manager->mouse_x, 4000);
}

// A window that does not open (no display) leaves no GL context: the program
// takes the exit for a missing extension instead of running on without one.
TEST_F(ManagerTest, AWindowThatFailsToOpenQuitsAsForAMissingExtension) {
    fake->fails_to_open = true;
    const ChildResult child = run_in_child([this] { manager->create_window(false); });
    EXPECT_TRUE(WIFEXITED(child.status) && WEXITSTATUS(child.status) == 1) << child.status;
    EXPECT_EQ(child.output,
              "OpenGL extension 'GL_EXT_framebuffer_object' not supported.\n"
              "Not all OpenGL extensions supported. Quitting...\n");
}

// Lines printed by a run: which ticks print, and what.
TEST_F(ManagerTest, PrintsOnTheFirstTickThenEvery200IncludingSwitchTicks) {
    static int ticks;
    ticks = 0;
    fake->on_poll = [](FakeWindow& w) {
        ++ticks;
        Frame* f = global_manager->frame;
        if (ticks == 1) {
            global_manager->create_window(false);
        }
        if (ticks == 201) {
            f->next_frame = 1;  // a switch tick prints its update line, not a draw line
        }
        if (ticks == 401) {
            w.close();
        }
        w.now += 1.0 / 60;
    };
    begin_stdout_capture();
    manager->run();
    const std::string out = end_stdout_capture();
    std::istringstream lines(out);
    std::vector<std::string> heads;
    for (std::string line; std::getline(lines, line);) {
        heads.push_back(line.substr(
            0, line.find(':') == std::string::npos ? line.find(" took") : line.find(':')));
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"Framerate", "Event update", "Draw", "Framerate",
                                               "Event update", "Framerate", "Event update"}));
    EXPECT_EQ(ticks, 401);
    EXPECT_EQ(fake->title, "Salt of Embers");
    EXPECT_EQ(fake->opens, 1);
    // Every drawn tick sleeps; the switch tick and the closing tick do not.
    EXPECT_EQ(fake->sleeps, 399);
}

TEST_F(ManagerTest, KeysReachTheCurrentFrameForOneTick) {
    fake->queue_key(keys::kEnter, kActionPress);
    fake->queue_key(keys::kEnter, kActionRelease);
    fake->queue_mouse_button(1, kActionPress);
    fake->poll_events();
    EXPECT_TRUE(manager->frame->is_key_pressed(keys::kEnter));
    EXPECT_TRUE(manager->frame->is_mouse_pressed(1));
    EXPECT_FALSE(fake->is_key_held(keys::kEnter));
    manager->update_frame();
    EXPECT_FALSE(manager->frame->is_key_pressed(keys::kEnter));
    EXPECT_FALSE(manager->frame->is_mouse_pressed(1));
}

TEST_F(ManagerTest, TheLoopSleepsUntilTheDeadline) {
    fake->on_poll = [](FakeWindow& w) {
        if (w.polls == 1) {
            global_manager->create_window(false);
        }
        if (w.polls == 3) {
            w.close();
        }
        w.now += 0.004;  // the tick's own work
    };
    begin_stdout_capture();
    manager->run();
    end_stdout_capture();
    // The first tick sleeps to 1/60 s (17 ms); the second to 2/60 s: 33 ms less
    // 17 ms and 4 ms of work.
    EXPECT_EQ(fake->sleeps, 2);
    EXPECT_EQ(fake->last_sleep_ms, 12);
}

// Runs the loop on the fake window for `ticks` ticks, each doing `work(tick)`
// whole milliseconds of work, and returns the tick lengths in milliseconds.
std::vector<int> tick_lengths(FakeWindow& fake, int ticks, int (*work)(int tick)) {
    static int count;
    static int (*work_of)(int);
    static std::vector<double> starts;
    count = ticks;
    work_of = work;
    starts.clear();
    fake.on_poll = [](FakeWindow& w) {
        if (w.polls == 1) {
            global_manager->create_window(false);
        }
        starts.push_back(w.now);
        if (w.polls == count + 1) {
            w.close();
        }
        w.now += work_of(w.polls) / 1000.0;
    };
    begin_stdout_capture();
    global_manager->run();
    end_stdout_capture();
    std::vector<int> lengths;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        lengths.push_back(static_cast<int>(std::lround((starts[i] - starts[i - 1]) * 1000)));
    }
    return lengths;
}

TEST_F(ManagerTest, WholeMillisecondTicksAlternateToKeepSixtyPerSecond) {
    const std::vector<int> lengths = tick_lengths(*fake, 600, [](int tick) { return tick % 5; });
    ASSERT_EQ(lengths.size(), 600u);
    EXPECT_THAT(lengths, ::testing::Each(::testing::AnyOf(16, 17)));
    EXPECT_THAT(lengths, ::testing::Contains(16));
    // 600 ticks take 10 s, give or take the last tick's rounding.
    EXPECT_NEAR(std::accumulate(lengths.begin(), lengths.end(), 0), 10000, 1);
}

TEST_F(ManagerTest, AHiccupIsCaughtUpByTheNextTicks) {
    const std::vector<int> lengths =
        tick_lengths(*fake, 60, [](int tick) { return tick == 20 ? 40 : 2; });
    ASSERT_EQ(lengths.size(), 60u);
    EXPECT_EQ(lengths[19], 41);  // the slow tick, then its 1 ms sleep
    EXPECT_LT(lengths[20], 16);  // the next tick sleeps less
    // 60 ticks still take one second, give or take the last tick's rounding.
    EXPECT_NEAR(std::accumulate(lengths.begin(), lengths.end(), 0), 1000, 1);
}

TEST_F(ManagerTest, AStallRestartsThePaceInsteadOfBursting) {
    const std::vector<int> lengths =
        tick_lengths(*fake, 60, [](int tick) { return tick == 20 ? 100 : 2; });
    ASSERT_EQ(lengths.size(), 60u);
    EXPECT_EQ(lengths[19], 101);  // the stalled tick, then its 1 ms sleep
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        if (i != 19) {
            EXPECT_THAT(lengths[i], ::testing::AnyOf(16, 17)) << "tick " << i + 1;
        }
    }
}

}  // namespace
