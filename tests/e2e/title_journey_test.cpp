// The real program under Xvfb from launch through its start-up frames: a logo
// shows first, then the title, whose overlays fade out; Return on the logos
// skips to the title, and Return on the settled title leaves it. The screen
// is read in regions where the placeholder pictures are known; the times are
// printed for the record (the benchmark measures the start-up).
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <thread>

#include "support/running_game.h"

namespace {

class Journey : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getenv("DISPLAY"), nullptr) << "run under xvfb-run";
        ASSERT_TRUE(game.launch()) << "no window titled Salt of Embers";
    }
    void TearDown() override { EXPECT_EQ(game.close(), 0); }
    bool below(ScreenRegion r, double level) { return game.region_mean(r) < level; }
    double since_start(double limit, const std::function<bool()>& test) {
        return RunningGame::wait_until(game.started(), limit, test);
    }

    RunningGame game;
};

TEST_F(Journey, LogosThenTheTitleThenReturnLeavesTheSettledTitle) {
    // A busy machine can take seconds to bring the first frame up (and a look
    // through the screenshot tool a second), and the window is dark all over
    // until then; the logos then last at least 4.5 s, so the title is looked
    // for from the logo on.
    const double logo = since_start(kStepLimit, [&] {
        return logo_shows(game.region_mean(kLogoBand), game.region_mean(kTitleLine));
    });
    ASSERT_GT(logo, 0) << "no logo";
    const double title =
        since_start(logo + kStepLimit, [&] { return below(kTitleLine, kTitleLineShown); });
    ASSERT_GT(title, logo) << "no title after the logos";
    std::cout << "logo seen " << logo << " s, title " << title << " s after launch" << std::endl;

    // Settled: the title's overlay has faded out and the sliders are gone.
    ASSERT_GT(since_start(title + kStepLimit, [&] { return below(kTitle, kTitleSettled); }), 0)
        << "the title did not settle";
    const double line_mean = game.region_mean(kTitleLine);
    ASSERT_LT(line_mean, kTitleLineShown) << "the title ended before it settled";
    // The same busy machine can take seconds to show the next frame.
    game.press("Return");
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        const double now = game.region_mean(kTitleLine);
        return now > line_mean + 0.1 || now < line_mean - 0.1;
    })) << "Return did not leave the title";
}

TEST_F(Journey, ReturnOnTheLogosSkipsToTheTitle) {
    // Looks at the window in-process: a screenshot tool can take a second on
    // a busy machine, and here how late a look comes is part of the measure.
    const auto shown = [&](ScreenRegion region, double level) {
        const ScreenPicture picture = game.grab();
        return !picture.empty() && picture.mean(region) < level;
    };
    // The start of the last look that did not see a logo: the logos began
    // after it (the launch when the first look sees one).
    RunningGame::Clock::time_point before_logo = game.started();
    bool logo = false;
    while (!logo &&
           RunningGame::Clock::now() - game.started() < std::chrono::duration<double>(kStepLimit)) {
        const RunningGame::Clock::time_point look = RunningGame::Clock::now();
        const ScreenPicture picture = game.grab();
        logo = !picture.empty() && logo_shows(picture.mean(kLogoBand), picture.mean(kTitleLine));
        if (!logo) {
            before_logo = look;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(logo) << "no logo";
    game.press("Return");
    const double title = RunningGame::wait_until(
        before_logo, kStepLimit, [&] { return shown(kTitleLine, kTitleLineShown); });
    ASSERT_GT(title, 0) << "no title";
    // The logos alone last 270 ticks, at least 4.5 s from their start: a title
    // sooner than that skipped them. Timed from the launch instead, a start-up
    // slowed by a busy machine read as logos not skipped.
    EXPECT_LT(title, 4.5);
}

}  // namespace
