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

int cursor_left(const RunningGame& game) {
    const ScreenBox box = game.find_colour(kMenuCursorBand, kMenuCursorColour, 2);
    return box.found ? box.x : -1;
}

// Waits for the cursor's left edge to settle at `left`; the last one seen.
int cursor_reaches(RunningGame& game, int left) {
    int seen = -1;
    game.wait_for(2.0, [&] { return (seen = cursor_left(game)) == left; });
    return seen;
}

TEST(MainMenu, CursorMovesEraseDeletesASlotAndOptionsAreSaved) {
    RunningGame game;
    const std::string saves = game.settings_folder() + kDemoSaveFolder;
    fs::create_directories(saves);
    const std::string slot1 = saves + "/Slot 1.ini";
    TempDir scratch;
    fs::copy_file(scratch.write("slot.ini", "[Position]\nX=3\n"), slot1);

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.log();

    // The cursor starts on "Play" at x 199 and steps 100.4 px, x truncated.
    EXPECT_EQ(cursor_left(game), menu_cursor_left(199));
    game.press("Right");
    EXPECT_EQ(cursor_reaches(game, menu_cursor_left(299)), menu_cursor_left(299));
    game.press("Right");
    EXPECT_EQ(cursor_reaches(game, menu_cursor_left(399)), menu_cursor_left(399));
    game.press("Left");
    EXPECT_EQ(cursor_reaches(game, menu_cursor_left(299)), menu_cursor_left(299));

    // "Erase": the page opens with its cursor on slot 1; holding Return
    // through the countdown deletes the slot and its label turns empty.
    game.press("Return");
    ASSERT_TRUE(game.wait_for(2.0, [&] { return cursor_left(game) == menu_cursor_left(248); }));
    const double saved_label = game.region_mean(kSlot1Label);
    game.hold("Return", 1.6);
    EXPECT_TRUE(game.wait_for(2.0, [&] { return !fs::exists(slot1); })) << "slot 1 not erased";
    EXPECT_TRUE(game.wait_for(2.0, [&] {
        const double label = game.region_mean(kSlot1Label);
        return label > saved_label + 0.01 || label < saved_label - 0.01;
    })) << "the label of slot 1 did not change";

    // Back to the main page, then "Options": Return on the quality cycles it
    // from 0 to 1 and saves the settings.
    game.press("Escape");
    ASSERT_TRUE(game.wait_for(2.0, [&] { return cursor_left(game) == menu_cursor_left(299); }));
    game.press("Right");
    ASSERT_EQ(cursor_reaches(game, menu_cursor_left(399)), menu_cursor_left(399));
    game.press("Return");
    ASSERT_TRUE(game.wait_for(2.0, [&] { return cursor_left(game) != menu_cursor_left(399); }));
    game.press("Return");
    const std::string settings = game.settings_folder() + "/Settings.ini";
    EXPECT_TRUE(game.wait_for(2.0, [&] {
        return read_file_bytes(settings).find("Quality=1") != std::string::npos;
    })) << read_file_bytes(settings);

    EXPECT_EQ(game.close(), 0);
}

}  // namespace
