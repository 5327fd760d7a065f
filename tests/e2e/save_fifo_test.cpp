// A FIFO named as a temporary file that a dead save left, in the real
// program: the slot save (on the background writer's thread, which the game
// waits for when it goes back to the menu) and the settings save (on the main
// thread) clear a dead save's file there, and must pass this one by without
// opening it: they land, and the game answers its keys and closes when asked,
// instead of waiting for a reader that never comes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "support/running_game.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The demo world's save folder in the copy's settings: "<Author> - <Title>".
constexpr const char* kDemoSaveFolder = "/Salt of Embers - Demo World";

// A FIFO where a save that died with process id 1 would have left its first
// temporary file for the target.
std::string make_fifo_beside(const std::string& target) {
    const std::string path = target + ".1.0.tmp";
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0) << path;
    return path;
}

bool holds(const std::string& path, const std::string& text) {
    return read_file_bytes(path).find(text) != std::string::npos;
}

// A new game in slot 1 drops the alchemist onto the workshop's chest, whose
// touch saves the slot.
TEST(SaveFifo, ASlotSaveLandsAndEscapeStillLeaves) {
    RunningGame game;
    const std::string slot = game.settings_folder() + kDemoSaveFolder + "/Slot 1.ini";
    const std::string fifo = make_fifo_beside(slot);

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return holds(slot, "[Position]"); })) << game.log();

    // The save came from play, so play takes Escape now: it restarts the game
    // into the menu, which waits for the slot's writer first; its cursor
    // comes back on "Play".
    game.press("Escape");
    EXPECT_TRUE(game.menu_cursor_reaches(kMenuPlayX, "the menu after Escape in play"))
        << game.failed_step() << "\n"
        << game.log();
    EXPECT_EQ(game.close(), 0) << game.log();
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_FALSE(game.log_has_line("Could not save", "Slot 1.ini")) << game.log();
}

// Return on the options page's quality saves the settings at once.
TEST(SaveFifo, ASettingsSaveLandsAndTheMenuGoesOn) {
    RunningGame game;
    const std::string settings = game.settings_folder() + "/Settings.ini";
    const std::string fifo = make_fifo_beside(settings);

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    // "Options" is two steps right of "Play"; its page's cursor starts on the
    // quality.
    ASSERT_TRUE(game.move_menu_cursor("Right", 299)) << game.failed_step();
    ASSERT_TRUE(game.move_menu_cursor("Right", 399)) << game.failed_step();
    game.press("Return");
    ASSERT_TRUE(game.menu_cursor_reaches(299, "the options page after Return on Options"))
        << game.failed_step();
    const std::string before = read_file_bytes(settings);
    game.press("Return");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
        return read_file_bytes(settings) != before && holds(settings, "Quality=");
    })) << game.log();

    // The menu still answers: Escape leads back to the main page, Left moves on.
    game.press("Escape");
    ASSERT_TRUE(game.menu_cursor_reaches(399, "the main page after Escape on the options page"))
        << game.failed_step() << "\n"
        << game.log();
    EXPECT_TRUE(game.move_menu_cursor("Left", 299)) << game.failed_step() << "\n" << game.log();
    EXPECT_EQ(game.close(), 0) << game.log();
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
    EXPECT_FALSE(game.log_has_line("Could not save", "Settings.ini")) << game.log();
}

}  // namespace
