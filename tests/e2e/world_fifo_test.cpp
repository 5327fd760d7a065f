// Game files that are FIFOs in the real program. The inventory's icon of the
// item the player starts with is a FIFO with no writer: opening the inventory
// must refuse the picture at once (one line in the log) and play goes on, so
// that Escape still leads back to the menu. The text font is a FIFO: the game
// must not wait on it before its first frame, says in one line that it could
// not load it, and goes on as without a font.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "support/running_game.h"

namespace {

// The demo world's default save gives the player a Glass Vial.
constexpr const char* kVialIcon = "/Worlds/Demo World/Item Icons/Glass Vial.png";

TEST(WorldFifo, AFifoItemIconIsRefusedAndEscapeStillLeaves) {
    RunningGame game;
    const std::string icon = game.folder() + kVialIcon;
    ASSERT_EQ(std::remove(icon.c_str()), 0);
    ASSERT_EQ(mkfifo(icon.c_str(), 0600), 0);

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    // Play runs, and reads the keys, from the tick the alchemist shows; Space
    // then opens the inventory, and the icon is refused.
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return alchemist_shows(game.grab()); }))
        << "the alchemist did not show; screen in " << game.grab().save("fifo-no-alchemist");
    game.press("space");
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        return game.log_has_line("Could not load image", "Glass Vial.png");
    })) << game.log();

    // Escape restarts the game into the menu, its cursor on "Play".
    game.press("Escape");
    EXPECT_TRUE(game.menu_cursor_reaches(kMenuPlayX, "the menu after Escape in play"))
        << game.failed_step() << "\n"
        << game.log();
    EXPECT_EQ(game.close(), 0);
}

TEST(WorldFifo, AFifoFontIsRefusedAndTheGameStillRuns) {
    RunningGame game;
    const std::string font = game.folder() + "/Data/Ubuntu-Mono Regular.ttf";
    ASSERT_EQ(std::remove(font.c_str()), 0);
    ASSERT_EQ(mkfifo(font.c_str(), 0600), 0);

    ASSERT_TRUE(game.launch()) << game.log();
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    EXPECT_TRUE(game.log_has_line("Could not load font", "Data/Ubuntu-Mono Regular.ttf"))
        << game.log();
    EXPECT_EQ(game.close(), 0);
}

}  // namespace
