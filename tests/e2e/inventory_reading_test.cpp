// The open inventory of a new game in the demo world, read back from the
// real program's window with OCR as a player reads it: the player column's
// title and the names of the two items carried at the start, each row read
// alone too, and the usage text of the first of them, the one under the
// marker when the inventory opens. Every row's icon stands clear of the
// panel's rim and of its caption, and nothing is drawn in a line beside the
// columns' panels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/ini.h"
#include "support/running_game.h"
#include "support/screen_words.h"
#include "support/temp_dir.h"

namespace {

// The level's name in white at the foot of the screen, once a map shows.
constexpr ScreenRegion kLevelName{250, 480, 300, 28};
constexpr ScreenColour kNameWhite{255, 255, 255};

// The marker's top edge on the first row of the player column, in one of its
// three colours (at rest, the item can move, the move is refused).
constexpr ScreenRegion kFirstRowTop{396, 95, 184, 2};
constexpr ScreenColour kMarkerColours[] = {{240, 200, 60}, {240, 120, 60}, {200, 60, 60}};

// The player column right of its icons, title included, and the usage box.
constexpr ScreenRegion kPlayerColumnText{420, 58, 158, 400};
constexpr ScreenRegion kUsageBox{141, 378, 236, 80};

// The player column's rows: 15, 24 pixels high from y 95, each an icon at
// x 396 (its face 18 pixels square in the middle) and a caption from x 420.
constexpr int kFirstRowY = 95;
constexpr int kRowHeight = 24;
constexpr int kRows = 15;
constexpr int kCaptionX = 420;

ScreenColour colour_at(const ScreenPicture& shot, int x, int y) {
    ScreenColour colour{-1, -1, -1};
    shot.find_if({x, y, 1, 1}, [&](ScreenColour c) {
        colour = c;
        return true;
    });
    return colour;
}

// The panel lets a sixteenth of the scene through: what lies behind it moves
// its colour by at most 15 a channel.
bool near(ScreenColour a, ScreenColour b) {
    return std::abs(a.r - b.r) <= 16 && std::abs(a.g - b.g) <= 16 && std::abs(a.b - b.b) <= 16;
}

bool inventory_open(const ScreenPicture& shot) {
    for (const ScreenColour& colour : kMarkerColours) {
        if (shot.find(kFirstRowTop, colour, 6).pixels >= kFirstRowTop.width) {
            return true;
        }
    }
    return false;
}

TEST(InventoryReading, TheOpenInventoryReadsItsTitleItemsAndUsageText) {
    RunningGame game;
    INI items("Items", 0, 0, 0);
    items.load_string(read_file_bytes(game.folder() + "/Worlds/Demo World/Settings/Items.ini"),
                      false);
    const std::string usage = items.get_group_string("Glass Vial", "Info", "");
    ASSERT_FALSE(usage.empty());

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    // Play runs, and reads the keys, from the tick the alchemist shows.
    ASSERT_TRUE(game.wait_for(kStepLimit,
                              [&] {
                                  const ScreenPicture shot = game.grab();
                                  return shot.find(kLevelName, kNameWhite, 2).found &&
                                         alchemist_shows(shot);
                              }))
        << "no map or no alchemist; screen in " << game.grab().save("inventory-no-map");
    game.press("space");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return inventory_open(game.grab()); }))
        << "the inventory did not open; screen in " << game.grab().save("inventory-closed");
    // The page of the marked item is built in the tick the inventory opens,
    // and the room behind the panels goes on moving: pictures are read until
    // one reads as expected, and the last one read is judged.
    const auto read_as_expected = [&](const std::string& column, double usage_match) {
        for (const char* words : {"PLAYER", "Glass Vial", "Salt Journal"}) {
            if (column.find(words) == std::string::npos) {
                return false;
            }
        }
        return usage_match >= 0.9;
    };
    ScreenPicture shot;
    std::string column, box;
    double usage_match = 0;
    game.wait_for(kStepLimit, [&] {
        shot = game.grab();
        column = read_screen_text(shot, kPlayerColumnText, "inventory-column");
        box = read_screen_text(shot, kUsageBox, "inventory-usage");
        usage_match = text_match(box, usage);
        return read_as_expected(column, usage_match);
    });
    std::printf("player column read as:\n%s\nusage box read as:\n%s\nusage text match %.0f%%\n",
                column.c_str(), box.c_str(), usage_match * 100);
    for (const char* words : {"PLAYER", "Glass Vial", "Salt Journal"}) {
        EXPECT_NE(column.find(words), std::string::npos)
            << words << " not read; screen in " << shot.save("inventory");
    }
    EXPECT_GE(usage_match, 0.9) << "screen in " << shot.save("inventory");

    // Each carried item's row read alone.
    const char* carried[] = {"Glass Vial", "Salt Journal"};
    for (int row = 0; row < 2; ++row) {
        const std::string read = read_screen_text(
            shot, {kCaptionX, kFirstRowY + kRowHeight * row, 158, kRowHeight}, "inventory-row");
        EXPECT_TRUE(shows_words(read, carried[row]))
            << carried[row] << ": row " << row << " read \"" << read << "\"; screen in "
            << shot.save("inventory");
    }

    // Beside every row's icon, the panel shows as it does at the row's far
    // end (x 575, past every caption): one column inside the panel's rim
    // (x 398) and the three before the caption. The rows the marker's rim
    // crosses are left out.
    for (int row = 0; row < kRows; ++row) {
        const int top = kFirstRowY + kRowHeight * row;
        std::string apart;  // the first pixel that is not the panel's
        for (int y = top + 3; y < top + kRowHeight - 3 && apart.empty(); ++y) {
            const ScreenColour panel = colour_at(shot, 575, y);
            for (int x : {398, kCaptionX - 3, kCaptionX - 2, kCaptionX - 1}) {
                const ScreenColour seen = colour_at(shot, x, y);
                if (!near(seen, panel) && apart.empty()) {
                    apart = "(" + std::to_string(x) + "," + std::to_string(y) + ") shows " +
                            std::to_string(seen.r) + "," + std::to_string(seen.g) + "," +
                            std::to_string(seen.b) + ", the panel " + std::to_string(panel.r) +
                            "," + std::to_string(panel.g) + "," + std::to_string(panel.b);
                }
            }
        }
        EXPECT_EQ(apart, "") << "row " << row << "; screen in " << shot.save("inventory");
    }

    // No tan line runs down beside either column's panel (x 396 and 588).
    for (int x : {386, 387, 388, 389, 390, 391, 392, 393, 394, 395, 580, 581, 582, 583, 584, 585,
                  586, 587}) {
        const ScreenBox tan =
            shot.find({x, kFirstRowY, 1, kRows * kRowHeight}, {200, 180, 140}, 12);
        EXPECT_LT(tan.pixels, kRows * kRowHeight / 2)
            << "a line at x " << x << "; screen in " << shot.save("inventory");
    }
    EXPECT_EQ(game.close(), 0) << game.log();
}

}  // namespace
