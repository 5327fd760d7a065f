// The main menu in the real program reads as words: OCR of the screen finds
// the title and each of the seven items where the menu shows them, on the
// slot page the three slots and Back, and on the options page the settings,
// Back and the restart notice. On the main page the cursor's dot stands
// centred over each label it selects, on its top edge.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/running_game.h"
#include "support/screen_words.h"

namespace {

struct Words {
    ScreenRegion where;
    const char* words;
};

// Each region read apart: a label's words, and only those, lie in it.
void expect_words(const RunningGame& game, const std::string& name,
                  const std::vector<Words>& expected) {
    const ScreenPicture shot = game.grab();
    ASSERT_FALSE(shot.empty()) << name << ": the window could not be read";
    std::vector<png_encode::Rgba> regions;
    for (const Words& w : expected) {
        regions.push_back(crop(shot.pixels(), w.where));
    }
    const std::vector<std::string> read = read_words(regions);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(shows_words(read[i], expected[i].words))
            << expected[i].words << ": read \"" << read[i] << "\"; screen in " << shot.save(name);
    }
}

// Waits for the cursor within a pixel of the item at x: its exact x is a sum
// of 100.4s, and coming back leftwards it lands a pixel short of where it went.
bool cursor_near(RunningGame& game, int x, const std::string& what) {
    return game.step(what, kStepLimit, [&] { return std::abs(game.menu_cursor_x() - x) <= 1; });
}

// The plates of the main page's labels, from Tutorial to Exit.
constexpr ScreenRegion kMainLabels[] = {{95, 239, 88, 28},  {196, 239, 88, 28}, {296, 239, 88, 28},
                                        {396, 239, 88, 28}, {497, 239, 88, 40}, {597, 239, 88, 28},
                                        {697, 239, 88, 28}};

// The dot's whole extent (its rim is a darker orange) lies above the label's
// plate or on its top rows, centred on it across.
void expect_dot_on(const RunningGame& game, ScreenRegion plate, const std::string& what) {
    const ScreenPicture shot = game.grab();
    const ScreenBox dot = shot.find_if({plate.x - 20, plate.y - 30, plate.width + 40, 40},
                                       [](ScreenColour c) { return c.r > 150 && c.b < 60; });
    ASSERT_TRUE(dot.found) << what << ": no dot; screen in " << shot.save("menu-dot");
    EXPECT_LE(std::abs(2 * dot.x + dot.width - (2 * plate.x + plate.width)), 2)
        << what << ": dot from x " << dot.x << ", " << dot.width << " wide";
    EXPECT_LT(dot.y, plate.y) << what;
    EXPECT_GT(dot.y + dot.height, plate.y) << what << ": the dot floats above the label";
    EXPECT_LE(dot.y + dot.height, plate.y + 4) << what << ": the dot covers the letters";
}

TEST(MenuWords, TheMenuPagesReadAsTheirWordsAndTheDotMarksEachLabel) {
    RunningGame game;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();

    expect_words(game, "main-menu",
                 {{{200, 13, 400, 100}, "Salt of Embers"},
                  {kMainLabels[0], "Tutorial"},
                  {kMainLabels[1], "Play"},
                  {kMainLabels[2], "Erase"},
                  {kMainLabels[3], "Options"},
                  {kMainLabels[4], "Film & Music"},
                  {kMainLabels[5], "Credits"},
                  {kMainLabels[6], "Exit"}});

    // The cursor starts on Play; from Tutorial it steps to Exit.
    const int items[] = {98, 199, 299, 399, 500, 600, 700};
    ASSERT_TRUE(game.move_menu_cursor("Left", items[0])) << game.failed_step();
    for (int item = 0; item < 7; ++item) {
        if (item > 0) {
            ASSERT_TRUE(game.move_menu_cursor("Right", items[item])) << game.failed_step();
        }
        expect_dot_on(game, kMainLabels[item], "main item " + std::to_string(item));
    }

    // Play, five steps left of Exit: its slot page.
    for (int item = 5; item >= 1; --item) {
        game.press("Left");
        ASSERT_TRUE(cursor_near(game, items[item], "Left to main item " + std::to_string(item)))
            << game.failed_step() << "; the cursor is at x " << game.menu_cursor_x();
    }
    game.press("Return");
    ASSERT_TRUE(game.menu_cursor_reaches(248, "the slot page after Return on Play"))
        << game.failed_step();
    expect_words(game, "slots",
                 {{{248, 239, 80, 64}, "Slot 1 empty"},
                  {{349, 239, 80, 64}, "Slot 2 empty"},
                  {{450, 239, 80, 64}, "Slot 3 empty"},
                  {{546, 239, 88, 28}, "Back"}});
    game.press("Escape");
    ASSERT_TRUE(cursor_near(game, 199, "the main page after Escape on the slot page"))
        << game.failed_step();

    // Options (two steps right of Play): its cursor starts on the quality.
    game.press("Right");
    ASSERT_TRUE(cursor_near(game, 299, "Right to Erase")) << game.failed_step();
    game.press("Right");
    ASSERT_TRUE(cursor_near(game, 399, "Right to Options")) << game.failed_step();
    game.press("Return");
    ASSERT_TRUE(game.menu_cursor_reaches(299, "the options page after Return on Options"))
        << game.failed_step();
    // On the window mode the restart notice shows.
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    expect_words(game, "options",
                 {{{300, 240, 80, 36}, "Quality High"},
                  {{401, 239, 80, 36}, "Window Mode Window"},
                  {{497, 239, 88, 28}, "Back"},
                  {{260, 303, 280, 20}, "Restart the game for Window Mode to update"}});

    EXPECT_EQ(game.close(), 0);
}

}  // namespace
