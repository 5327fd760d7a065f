// The main menu in the real program: the cursor moves on screen under the
// arrow keys, holding Return on the erase page deletes a prepared slot and
// changes its label, and Return on the options page's quality saves
// "Settings.ini" at once.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/running_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The save folder of the demo world in the copy's settings: "<Author> - <Title>".
constexpr const char* kDemoSaveFolder = "/Salt of Embers - Demo World";
// The first slot's label on the slot and erase pages.
constexpr ScreenRegion kSlot1Label{250, 242, 76, 58};

TEST(MainMenu, CursorMovesEraseDeletesASlotAndOptionsAreSaved) {
    RunningGame game;
    const std::string saves = game.settings_folder() + kDemoSaveFolder;
    fs::create_directories(saves);
    const std::string slot1 = saves + "/Slot 1.ini";
    TempDir scratch;
    fs::copy_file(scratch.write("slot.ini", "[Position]\nX=3\n"), slot1);

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();

    // The cursor starts on "Play" at x 199 and steps 100.4 px, x truncated.
    EXPECT_EQ(game.menu_cursor_x(), kMenuPlayX);
    ASSERT_TRUE(game.move_menu_cursor("Right", 299)) << game.failed_step();
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    ASSERT_TRUE(game.move_menu_cursor("Left", 299)) << game.failed_step();

    // "Erase": the page opens with its cursor on slot 1; holding Return
    // through the countdown deletes the slot and its label turns empty.
    game.press("Return");
    ASSERT_TRUE(game.menu_cursor_reaches(kMenuSlot1X, "the erase page after Return on Erase"))
        << game.failed_step();
    const double saved_label = game.grab().mean(kSlot1Label);
    EXPECT_TRUE(game.hold_until("Return", kStepLimit, [&] { return !fs::exists(slot1); }))
        << "holding Return did not erase slot 1";
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        const double label = game.grab().mean(kSlot1Label);
        return label > saved_label + 0.01 || label < saved_label - 0.01;
    })) << "the label of slot 1 did not change";

    // Back to the main page, then "Options": Return on the quality cycles it
    // from 0 to 1 and saves the settings.
    game.press("Escape");
    ASSERT_TRUE(game.menu_cursor_reaches(299, "the main page after Escape on the erase page"))
        << game.failed_step();
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    game.press("Return");
    // The options page's cursor starts on the quality, below "Options".
    ASSERT_TRUE(game.menu_cursor_reaches(299, "the options page after Return on Options"))
        << game.failed_step();
    game.press("Return");
    const std::string settings = game.settings_folder() + "/Settings.ini";
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return read_file_bytes(settings).find("Quality=1") != std::string::npos;
    })) << read_file_bytes(settings);

    EXPECT_EQ(game.close(), 0);
}

}  // namespace
