// From the menu into play and back in the real program: an information page's
// link opens its address with the desktop's handler (a stub first on PATH
// records it), Play and slot 1 start the demo world's "Gameplay" after the
// fade (every level and data file printed as loaded), Escape restarts into the
// menu, and the tutorial starts from there. A world folder without World.ini,
// an empty "Default World", a start map the world lacks and pictures that do
// not decode show the error screen, which Escape leaves with status 0 and
// Return restarts; a start map whose rows stop short is told in the log.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <regex>

#include "support/running_game.h"
#include "support/scrambled_pictures.h"
#include "support/temp_dir.h"

namespace {

// The middle of the first information page's link, whose top-left corner is
// at (562, 1895) on a page whose top is 1536.
constexpr int kLinkX = 562 + 100;
constexpr int kLinkY = 1895 - 1536 + 8;
constexpr const char* kLinkAddress = "https://salt-of-embers.example/";
// Regions of the demo world's first map: a ground cell, a cell of sky, the
// level text at the foot of the screen and a stretch of ground beside it.
constexpr ScreenRegion kWorkshopGround{330, 300, 12, 10};
constexpr ScreenRegion kWorkshopSky{650, 140, 12, 10};
constexpr ScreenRegion kWorkshopName{362, 488, 76, 12};
constexpr ScreenRegion kBesideTheName{560, 488, 76, 12};
// The error screen's text line, and a band under it that stays white there
// (the menu's panel covers it).
constexpr ScreenRegion kErrorText{280, 225, 250, 20};
constexpr ScreenRegion kBelowErrorText{0, 300, 800, 60};
// The logos' pictures, the first the game decodes.
constexpr int kLogoPictures = 4;

// How many lines of the log say `needle`.
int count_in_log(const RunningGame& game, const std::string& needle) {
    const std::string log = game.log();
    int count = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + 1)) {
        ++count;
    }
    return count;
}

std::string stub_opener(const TempDir& folder) {
    const std::string script = folder.write(
        "xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > '" + folder.at("opened.txt") + "'\n");
    chmod(script.c_str(), 0755);
    return folder.path();
}

TEST(GameStartJourney, LinkThenPlayThenEscapeThenTutorial) {
    TempDir stub;
    RunningGame game;
    ASSERT_TRUE(game.launch(stub_opener(stub)));
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();

    // The information pages are the fifth item, three steps right of "Play".
    for (const int x : {299, 399, 500}) {
        ASSERT_TRUE(game.move_menu_cursor("Right", x)) << game.failed_step();
    }
    game.press("Return");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return game.info_page() == 0; }))
        << "Return on the fifth item did not open the information pages";
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        game.click(kLinkX, kLinkY);
        return game.wait_for(
            1.0, [&] { return read_file_bytes(stub.at("opened.txt")) == kLinkAddress; });
    })) << read_file_bytes(stub.at("opened.txt"));
    // Three pages, then Return on the last leaves for the main page.
    ASSERT_TRUE(game.leave_info_pages(500)) << game.failed_step();

    // 199 + 3 x 100.4 - 3 x 100.4 falls just short of 199 and is truncated.
    for (const int x : {399, 299, 198}) {
        ASSERT_TRUE(game.move_menu_cursor("Left", x)) << game.failed_step();
    }
    game.press("Return");  // the slot page, its cursor on slot 1
    ASSERT_TRUE(game.menu_cursor_reaches(kMenuSlot1X, "the slot page after Return on Play"))
        << game.failed_step();
    game.press("Return");
    // World.ini, the three level files and the six data files of the demo world.
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return count_in_log(game, "Demo World/Settings/") >= 6 &&
               count_in_log(game, "Demo World/Levels/") >= 3;
    })) << game.log();
    // Play: the first tick of "Gameplay" loads the save (slot 1 is new: the
    // world's default), and the menu's cursor is gone from the screen.
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return count_in_log(game, "Default Savegame.ini (Savegame Ini)") > 0;
    })) << game.log();
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] { return game.menu_cursor_x() < 0; }))
        << "the menu's cursor stayed after Return on slot 1";
    // The Workshop shows: its ground below the night sky, and its name in
    // bitmap letters at the foot of the screen, brighter than the ground.
    ASSERT_TRUE(
        game.wait_for(kStepLimit,
                      [&] {
                          const ScreenPicture shot = game.grab();
                          return shot.mean(kWorkshopGround) > shot.mean(kWorkshopSky) + 0.1 &&
                                 shot.mean(kWorkshopName) > shot.mean(kBesideTheName) + 0.05;
                      }))
        << "the Workshop did not show; screen in " << game.grab().save("no-workshop");

    // Escape restarts the game into the menu, whose cursor is back on "Play".
    game.press("Escape");
    ASSERT_TRUE(game.menu_cursor_reaches(kMenuPlayX, "the menu after Escape in play"))
        << game.failed_step() << "\n"
        << game.log();
    ASSERT_TRUE(game.move_menu_cursor("Left", kMenuTutorialX)) << game.failed_step();
    game.press("Return");
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return count_in_log(game, "Tutorial/Settings/") >= 6;
    })) << game.log();

    EXPECT_EQ(game.close(), 0);
}

// Sets an item of the copy's "Game.ini" to the value (after " = ").
void set_game_ini(const RunningGame& game, const std::string& item, const std::string& value) {
    const std::string ini = game.folder() + "/Game.ini";
    const std::string settings = std::regex_replace(
        read_file_bytes(ini), std::regex(item + " *= *[^\r\n]*"), item + " = " + value);
    std::ofstream(ini, std::ios::binary | std::ios::trunc) << settings;
}

// The error screen: white, its text in the middle.
bool error_shows(const RunningGame& game) {
    const ScreenPicture shot = game.grab();
    return shot.mean(kBelowErrorText) > 0.99 && shot.mean(kErrorText) < 0.95;
}

// Return skips the logos and leaves the title; the menu's visit refuses the
// world and hands over to the error screen.
bool reach_error_screen(RunningGame& game) {
    return game.leave_title() && game.wait_for(kStepLimit, [&] { return error_shows(game); });
}

// Escape on the error screen ends the program; its exit status.
int leave_error_screen(RunningGame& game) {
    game.press("Escape");
    return game.wait_exit(kStepLimit);
}

TEST(GameStartJourney, AWorldWithoutWorldIniShowsTheErrorScreenAndEscapeLeaves) {
    RunningGame game;
    set_game_ini(game, "Default World", "Worlds");
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(reach_error_screen(game)) << game.failed_step() << "\n" << game.log();
    EXPECT_EQ(leave_error_screen(game), 0);
}

// An empty "Default World" names the game's own folder, where a "World.ini"
// stands and the portable settings folder would pass for the world's data:
// the world is not found, and nothing of it is loaded.
TEST(GameStartJourney, AnEmptyDefaultWorldShowsTheErrorScreen) {
    RunningGame game;
    set_game_ini(game, "Default World", "");
    std::ofstream(game.folder() + "/World.ini", std::ios::binary)
        << read_file_bytes(game.folder() + "/Worlds/Demo World/World.ini");
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(reach_error_screen(game)) << game.failed_step() << "\n" << game.log();
    EXPECT_EQ(count_in_log(game, "Settings/Items.ini"), 0) << game.log();
    EXPECT_EQ(leave_error_screen(game), 0);
}

// An empty sprite archive: instead of blank screens, the error screen shows
// from the start, its text drawn with the font, and Escape leaves.
TEST(GameStartJourney, AnEmptySpriteArchiveShowsTheErrorScreen) {
    RunningGame game;
    const std::string archive = game.folder() + "/World/Sprites.dat";
    ASSERT_EQ(std::remove(archive.c_str()), 0);
    std::ofstream(archive, std::ios::binary);
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return error_shows(game); })) << game.log();
    EXPECT_EQ(count_in_log(game, "Sprite archive"), 1) << game.log();
    EXPECT_EQ(leave_error_screen(game), 0);
}

// The data of every picture is scrambled behind intact signatures and headers:
// the start-up check passes, but the logos' pictures do not decode, and the
// error screen shows instead of a dark screen, with one line naming the first
// picture and no more of libpng's messages than those few pictures give.
TEST(GameStartJourney, PicturesThatDoNotDecodeShowTheErrorScreen) {
    RunningGame game;
    const std::string archive = game.folder() + "/World/Sprites.dat";
    const std::string scrambled = scrambled_archive(
        read_file_bytes(archive), read_file_bytes(game.folder() + "/World/Sprites.table"),
        [](int) { return true; });
    std::ofstream(archive, std::ios::binary | std::ios::trunc) << scrambled;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return error_shows(game); })) << game.log();
    EXPECT_EQ(count_in_log(game, "does not decode"), 1) << game.log();
    EXPECT_LE(count_in_log(game, "libpng"), kLogoPictures) << game.log();
    EXPECT_EQ(leave_error_screen(game), 0);
}

// The level file that holds the start map is empty: Play ends on the error
// screen instead of a map of solid ground, and Return restarts into the menu.
TEST(GameStartJourney, AnEmptyStartMapShowsTheErrorScreenAndReturnRestarts) {
    RunningGame game;
    std::ofstream(game.folder() + "/Worlds/Demo World/Levels/Workshop.ini",
                  std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return error_shows(game); })) << game.log();
    EXPECT_EQ(count_in_log(game, "Map group 0,0 not found"), 1) << game.log();
    // Return restarts into the menu, its cursor on "Play".
    game.press("Return");
    EXPECT_TRUE(game.menu_cursor_reaches(kMenuPlayX, "the menu after Return on the error screen"))
        << game.failed_step() << "\n"
        << game.log();
    EXPECT_EQ(game.close(), 0);
}

// The start map's rows stop after row 2, which would bury the alchemist in
// ground: as play starts, one line names the level file and the map.
TEST(GameStartJourney, AStartMapWhoseRowsStopShortIsTold) {
    RunningGame game;
    const std::string workshop = game.folder() + "/Worlds/Demo World/Levels/Workshop.ini";
    std::string level = read_file_bytes(workshop);
    const std::size_t row_3 = level.find("\n3=") + 1;
    const std::size_t after_row_15 = level.find('\n', level.find("\n15=") + 1) + 1;
    ASSERT_LT(row_3, after_row_15);
    level.erase(row_3, after_row_15 - row_3);
    std::ofstream(workshop, std::ios::binary | std::ios::trunc) << level;
    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return game.log_has_line("Levels/Workshop.ini [0,0]: ", "13 of 16 map rows missing");
    })) << game.log();
    EXPECT_EQ(game.close(), 0);
}

}  // namespace
