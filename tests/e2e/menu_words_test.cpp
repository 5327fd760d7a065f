// The main menu in the real program reads as words: OCR of the screen finds
// the title and each of the seven items where the menu shows them, and on
// the options page the settings, Back and the restart notice.
#include <gtest/gtest.h>

#include <filesystem>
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
    const std::string shot = game.grab().save(name);
    const png_encode::Rgba screen = load_picture(shot);
    ASSERT_GT(screen.width, 0) << shot;
    std::vector<png_encode::Rgba> regions;
    for (const Words& w : expected) {
        regions.push_back(crop(screen, w.where));
    }
    const std::vector<std::string> read = read_words(regions);
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(shows_words(read[i], expected[i].words))
            << expected[i].words << ": read \"" << read[i] << "\" in " << shot;
    }
    if (!::testing::Test::HasFailure()) {
        std::filesystem::remove(shot);
    }
}

TEST(MenuWords, TheMainPageAndTheOptionsPageReadAsTheirWords) {
    RunningGame game;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();

    expect_words(game, "main-menu",
                 {{{200, 13, 400, 100}, "Salt of Embers"},
                  {{69, 234, 88, 24}, "Tutorial"},
                  {{184, 234, 88, 24}, "Play"},
                  {{281, 234, 88, 24}, "Erase"},
                  {{375, 234, 88, 24}, "Options"},
                  {{482, 219, 88, 40}, "Film & Music"},
                  {{577, 234, 88, 24}, "Credits"},
                  {{688, 234, 88, 24}, "Exit"}});

    // Options (two steps right of Play): its cursor starts on the quality.
    ASSERT_TRUE(game.move_menu_cursor("Right", 299)) << game.failed_step();
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    game.press("Return");
    ASSERT_TRUE(game.menu_cursor_reaches(299, "the options page after Return on Options"))
        << game.failed_step();
    // On the window mode the restart notice shows.
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    expect_words(game, "options",
                 {{{300, 240, 96, 36}, "Quality High"},
                  {{401, 239, 80, 36}, "Window Mode Window"},
                  {{484, 234, 88, 24}, "Back"},
                  {{260, 305, 280, 16}, "Restart the game for Window Mode to update"}});

    EXPECT_EQ(game.close(), 0);
}

}  // namespace
