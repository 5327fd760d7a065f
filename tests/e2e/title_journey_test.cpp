// The real program under Xvfb from launch through its start-up frames: left
// alone, a logo shows first, then the title, whose overlays fade out, and the
// title ends by itself in the menu; Return on the first logo skips to the
// title, and Return on the title leaves it for the menu before it settles,
// its cursor on "Play". The screen is read in regions where the placeholder
// pictures are known; the times are printed for the record (the benchmark
// measures the start-up).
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
    // Seconds after launch at which a picture first passes `test`, -1 after
    // `limit` seconds.
    double since_start(double limit, const std::function<bool(const ScreenPicture&)>& test) {
        return RunningGame::wait_until(game.started(), limit, [&] { return test(game.grab()); });
    }
    std::string screen(const std::string& name) { return "; screen in " + game.grab().save(name); }

    RunningGame game;
};

TEST_F(Journey, LeftAloneTheLogosThenTheTitleSettleAndEndInTheMenu) {
    // A busy machine can take seconds to bring the first frame up, and the
    // window is dark all over until then; the logos last 270 ticks, the title
    // 420, and no key is pressed, so every screen comes in its own time.
    const double logo = since_start(kStepLimit, logo_shows);
    ASSERT_GT(logo, 0) << "no logo" << screen("no-logo");
    const double title = since_start(logo + kStepLimit, title_shows);
    ASSERT_GT(title, logo) << "no title after the logos" << screen("no-title");
    // Settled: the title's overlay has faded out and the sliders are gone.
    const double settled = since_start(title + kStepLimit, title_settled);
    ASSERT_GT(settled, title) << "the title did not settle" << screen("title-unsettled");
    const double menu = since_start(settled + kStepLimit,
                                    [](const ScreenPicture& s) { return menu_cursor_in(s) >= 0; });
    ASSERT_GT(menu, settled) << "the title did not end in the menu" << screen("no-menu");
    EXPECT_EQ(game.menu_cursor_x(), kMenuPlayX);
    std::cout << "logo seen " << logo << " s, title " << title << " s, settled " << settled
              << " s, menu " << menu << " s after launch" << std::endl;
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

TEST_F(Journey, ReturnSkipsTheLogosAndTheTitle) {
    // Return as soon as the first logo shows. Without it the third logo
    // follows 165 ticks later; with it the title comes first. The game reads
    // the press at the first tick after it arrives, so however slowly a busy
    // machine runs the game, the third logo showing means no skip.
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return logo_in(game.grab()) == 0; }))
        << "no first logo" << screen("no-first-logo");
    game.press("Return");
    bool third_logo = false;
    ASSERT_TRUE(game.wait_for(kStepLimit,
                              [&] {
                                  const ScreenPicture picture = game.grab();
                                  third_logo = third_logo || logo_in(picture) == 2;
                                  return title_shows(picture);
                              }))
        << "no title" << screen("no-title");
    EXPECT_FALSE(third_logo) << "the logos ran on after Return";

    // Return at once on the title: its overlay takes over a hundred ticks to
    // fade, so a settled title means the press was not taken. The menu that
    // follows has its cursor on "Play": the press did not select it as well.
    game.press("Return");
    bool settled = false;
    ASSERT_TRUE(game.wait_for(kStepLimit,
                              [&] {
                                  const ScreenPicture picture = game.grab();
                                  settled = settled || title_settled(picture);
                                  return menu_cursor_in(picture) >= 0;
                              }))
        << "no menu after Return on the title" << screen("no-menu");
    EXPECT_FALSE(settled) << "the title ran on after Return";
    EXPECT_EQ(game.menu_cursor_x(), kMenuPlayX) << screen("menu-after-return");
}

}  // namespace
