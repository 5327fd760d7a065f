// How the whole-program tests tell the start-up screens and the menu's cursor
// apart in a picture of the window: a window not drawn yet, dark all over,
// or the menu fading in from black must not pass for the title, whose dark
// line is all a dark window shows too; white with nothing on it is the logos'
// frame before its first logo, no logo yet; the cursor counts only in full.
#include <gtest/gtest.h>

#include <initializer_list>

#include "support/running_game.h"

namespace {

struct Paint {
    ScreenRegion where;
    ScreenColour colour;
};

ScreenPicture picture(ScreenColour ground, std::initializer_list<Paint> paints) {
    png_encode::Rgba pixels(800, 512, png_encode::rgba(ground.r, ground.g, ground.b));
    for (const Paint& p : paints) {
        for (int y = p.where.y; y < p.where.y + p.where.height; ++y) {
            for (int x = p.where.x; x < p.where.x + p.where.width; ++x) {
                pixels.at(x, y) = png_encode::rgba(p.colour.r, p.colour.g, p.colour.b);
            }
        }
    }
    return ScreenPicture(std::move(pixels));
}

constexpr ScreenColour kWhite{255, 255, 255};
constexpr ScreenColour kBlack{0, 0, 0};
constexpr ScreenColour kLogoPlate{90, 36, 18};
constexpr ScreenColour kTitleInk{40, 40, 40};

TEST(StartScreens, EachPictureIsTheScreenItShows) {
    struct Case {
        const char* name;
        ScreenPicture shot;
        bool logo, title, settled;
    };
    const Case cases[] = {
        {"not drawn yet", picture(kBlack, {}), false, false, false},
        {"the logos before the first", picture(kWhite, {}), false, false, false},
        {"a logo", picture(kWhite, {{kLogoBand, kLogoPlate}}), true, false, false},
        {"the title under its overlay", picture(kWhite, {{kTitleLine, kTitleInk}}), false, true,
         false},
        {"the settled title", picture(kWhite, {{kTitleLine, kTitleInk}, {kTitle, kTitleInk}}),
         false, true, true},
        {"the menu fading in", picture({20, 20, 20}, {{kTitle, kWhite}}), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(logo_shows(c.shot), c.logo) << c.name;
        EXPECT_EQ(title_shows(c.shot), c.title) << c.name;
        EXPECT_EQ(title_settled(c.shot), c.settled) << c.name;
    }
}

TEST(StartScreens, TheMenuCursorCountsOnlyInFull) {
    const auto cursor = [](int left, int width, ScreenColour colour) {
        return picture(kBlack, {{{left, 225, width, 6}, colour}});
    };
    EXPECT_EQ(
        menu_cursor_in(cursor(menu_cursor_left(kMenuPlayX), kMenuCursorWidth, kMenuCursorColour)),
        kMenuPlayX);
    // Dimmed by the menu's fade, or wider than the dot: no cursor.
    EXPECT_EQ(
        menu_cursor_in(cursor(menu_cursor_left(kMenuPlayX), kMenuCursorWidth, {200, 130, 30})), -1);
    EXPECT_EQ(menu_cursor_in(
                  cursor(menu_cursor_left(kMenuPlayX), kMenuCursorWidth + 8, kMenuCursorColour)),
              -1);
    EXPECT_EQ(menu_cursor_in(picture(kBlack, {})), -1);
}

}  // namespace
