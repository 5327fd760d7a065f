// The real program under Xvfb from launch through its start-up frames: a logo
// shows first, then the title, whose overlays fade out; Return on the logos
// skips to the title, and Return on the settled title leaves it. The screen
// is read in regions where the placeholder pictures are known; the times are
// printed for the record (the benchmark measures the start-up).
#include <gtest/gtest.h>

#include <iostream>
#include <iterator>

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

// The plates of the three logos, each of its own colour, in their turn: a
// corner of the plate is all one colour while its logo shows.
constexpr ScreenRegion kLogoPlateCorner{245, 185, 10, 10};
constexpr ScreenColour kLogoPlates[] = {{90, 36, 18}, {18, 54, 90}, {27, 72, 36}};

// Which logo shows, 0 to 2; -1 for none.
int logo_in(const ScreenPicture& picture) {
    for (int logo = 0; logo < int(std::size(kLogoPlates)); ++logo) {
        if (picture.find(kLogoPlateCorner, kLogoPlates[logo], 2).pixels ==
            kLogoPlateCorner.width * kLogoPlateCorner.height) {
            return logo;
        }
    }
    return -1;
}

TEST_F(Journey, ReturnOnTheLogosSkipsToTheTitle) {
    // Return as soon as the first logo shows. Without it the third logo
    // follows 165 ticks later; with it the title comes first. The game reads
    // the press at the first tick after it arrives, so however slowly a busy
    // machine runs the game, the third logo showing means no skip.
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return logo_in(game.grab()) == 0; }))
        << "no first logo; screen in " << game.grab().save("no-first-logo");
    game.press("Return");
    bool third_logo = false;
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
        const ScreenPicture picture = game.grab();
        third_logo = third_logo || logo_in(picture) == 2;
        return !picture.empty() && picture.mean(kTitleLine) < kTitleLineShown;
    })) << "no title";
    EXPECT_FALSE(third_logo) << "the logos ran on after Return";
}

}  // namespace
