// Winning the demo world in the real program, from saved positions on the
// home map's ledge between the win marker and the "Home" container: the last
// transfer of the Philosopher Stone into "Home" (written to the slot file as
// the inventory closes), or the stone already stored there; then the walk left onto the
// marker, the fade of the screen to white, the credits, and the menu, which
// opens on its information pages after a won game. The credits are left with
// Escape in one test and end by themselves in the other.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/running_game.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoSaveFolder = "/Salt of Embers - Demo World";
// The home map (2,0): the win marker is in cell 20 of row 3, "Home" in cell 23.
constexpr const char* kStoneCarriedAtHome =
    "[Player]\nPhilosopher Stone=Unequipped\n"
    "[Position]\nDirection=16\nX=23\nX Map=2\nY=3\nY Map=0\n";
constexpr const char* kStoneStoredBesideTheMarker =
    "[Home]\nPhilosopher Stone=Stored\n[Player]\nGlass Vial=Unequipped\n"
    "[Position]\nDirection=16\nX=22\nX Map=2\nY=3\nY Map=0\n";

// The inventory's first row: the player's column, then the container's. The
// stone's icon is the only thing of its colour there.
constexpr ScreenRegion kPlayerFirstSlot{390, 90, 194, 40};
constexpr ScreenRegion kContainerFirstSlot{585, 90, 194, 40};
constexpr ScreenColour kStoneIconColour{200, 60, 60};
// The earth below the ledge: dark in play, white once the fade has gone far.
constexpr ScreenRegion kEarth{0, 300, 800, 150};
constexpr double kFaded = 0.85;
// The credits: white beside the scrolling picture, whose letters are violet.
constexpr ScreenRegion kBesideCredits{0, 0, 40, 512};
constexpr ScreenRegion kWholeScreen{0, 0, 800, 512};
constexpr ScreenColour kCreditsBarColour{60, 40, 90};

class WinJourney : public ::testing::Test {
protected:
    std::string slot_path() const {
        return game.settings_folder() + kDemoSaveFolder + "/Slot 1.ini";
    }

    void start_from(const std::string& slot) {
        fs::create_directories(game.settings_folder() + kDemoSaveFolder);
        std::ofstream(slot_path(), std::ios::binary) << slot;
        ASSERT_TRUE(game.launch());
        ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
        ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
    }

    bool stone_in(ScreenRegion slot) const {
        return game.grab().find(slot, kStoneIconColour, 5).found;
    }

    // Left walks onto the marker; held until the screen has faded.
    void walk_onto_the_marker_and_fade() {
        EXPECT_TRUE(game.hold_until("Left", kStepLimit, [&] {
            return game.grab().mean(kEarth) > kFaded;
        })) << "no fade after walking onto the win marker";
    }

    bool credits_show() const {
        const ScreenPicture shot = game.grab();
        return shot.mean(kBesideCredits) > 0.99 &&
               shot.find(kWholeScreen, kCreditsBarColour, 5).found;
    }

    RunningGame game;
};

TEST_F(WinJourney, TheLastTransferThenTheMarkerFadesToTheCreditsAndEscapeToTheMenu) {
    start_from(kStoneCarriedAtHome);

    // Home's words show once play runs with the alchemist beside it; each key
    // is pressed once: Space and S undo what they did when pressed again.
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
        return game.grab().find_if(kWholeScreen, bubble_like).pixels >= kBubblePixelsAtLeast;
    })) << "Home's words did not show";
    game.press("space");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return stone_in(kPlayerFirstSlot); }))
        << "the inventory did not open with the stone in the player's column";
    // The stone is under the marker: S gives it to "Home".
    game.press("s");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return stone_in(kContainerFirstSlot); }))
        << "S did not move the stone into Home";
    EXPECT_FALSE(stone_in(kPlayerFirstSlot));
    game.press("space");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return !stone_in(kContainerFirstSlot); }))
        << "Space did not close the inventory";
    // Closing the inventory writes the slot, the transfer with it.
    std::string saved;
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        saved = read_file_bytes(slot_path());
        return saved.find("[Home]\nPhilosopher Stone=Stored\n") != std::string::npos;
    })) << saved;
    EXPECT_EQ(saved.find("Philosopher Stone=Unequipped"), std::string::npos) << saved;

    walk_onto_the_marker_and_fade();
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return credits_show(); })) << "no credits";

    game.press("Escape");
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return game.info_page() == 0; }))
        << "Escape on the credits did not open the menu's information pages";
    // Three pages, then Return on the last leaves for the main page, its
    // cursor on "Play".
    EXPECT_TRUE(game.leave_info_pages(kMenuPlayX)) << game.failed_step();
    EXPECT_EQ(game.close(), 0);
}

TEST_F(WinJourney, TheStoneStoredAndTheMarkerTouchedTheCreditsEndByThemselves) {
    start_from(kStoneStoredBesideTheMarker);
    const double earth = game.grab().mean(kEarth);
    ASSERT_LT(earth, kFaded);

    walk_onto_the_marker_and_fade();
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return credits_show(); })) << "no credits";
    // The picture scrolls up a pixel a tick, about 26 s, then the menu.
    EXPECT_TRUE(game.wait_for(90.0, [&] { return game.info_page() == 0; }))
        << "the credits did not end in the menu's information pages";
    // Winning writes nothing: the stone stays stored in the slot file.
    EXPECT_EQ(read_file_bytes(slot_path()), kStoneStoredBesideTheMarker);
    EXPECT_EQ(game.close(), 0);
}

}  // namespace
