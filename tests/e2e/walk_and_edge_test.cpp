// Walking in the real program: from a saved position in the demo world's
// workshop, S lifts the alchemist off the floor and it lands again, holding
// Right walks it east on screen, and on to the east edge, where the pool's
// map replaces the workshop. The alchemist is found on screen by the colour of
// its coat; the map by the width of the level's name at the bottom.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/running_game.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoSaveFolder = "/Salt of Embers - Demo World";
// On the workshop's floor, ten cells west of its open east edge.
constexpr const char* kWorkshopSlot =
    "[Position]\nX Map=0\nY Map=0\nX=14\nY=8\nDirection=0\n[Player]\nGlass Vial=Unequipped\n";

// The alchemist's coat (only it wears this colour on these maps, above water).
constexpr ScreenColour kCoatColour{170, 60, 40};
constexpr ScreenRegion kWholeScreen{0, 0, 800, 512};
// The level's name in white at the bottom of the screen.
constexpr ScreenRegion kLevelName{250, 480, 300, 28};
constexpr ScreenColour kNameColour{255, 255, 255};
// Clearly off the floor (a jump rises 34 px), clearly walked.
constexpr int kLifted = 12;
constexpr int kWalked = 32;

TEST(WalkAndEdge, JumpLiftsWalkMovesAndTheEastEdgeShowsTheNextMap) {
    RunningGame game;
    const std::string saves = game.settings_folder() + kDemoSaveFolder;
    fs::create_directories(saves);
    std::ofstream(saves + "/Slot 1.ini", std::ios::binary) << kWorkshopSlot;

    ASSERT_TRUE(game.launch());
    ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
    ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();

    // Standing: the coat stays at one place. Play runs, and reads the keys,
    // from the tick the alchemist shows.
    const auto coat = [](const ScreenPicture& shot) {
        return shot.find(kWholeScreen, kCoatColour, 5);
    };
    const auto name = [&] { return game.grab().find(kLevelName, kNameColour, 5); };
    ScreenBox standing;
    ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return game.stays(coat, &standing); }))
        << "the alchemist did not show or settle; screen in " << game.grab().save("no-stand");
    const int workshop_name = name().width;
    ASSERT_GT(workshop_name, 0) << "no level name";

    // A jump starts on the key's press.
    game.press("s");
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        const ScreenBox now = coat(game.grab());
        return now.found && now.y < standing.y - kLifted;
    })) << "S did not lift the alchemist";
    EXPECT_TRUE(game.wait_for(kStepLimit, [&] {
        const ScreenBox now = coat(game.grab());
        return now.found && now.y == standing.y;
    })) << "the alchemist did not land";

    EXPECT_TRUE(game.hold_until("Right", kStepLimit, [&] {
        const ScreenBox now = coat(game.grab());
        return now.found && now.x > standing.x + kWalked && now.y == standing.y;
    })) << "holding Right did not walk the alchemist east";
    // On to the edge: the name at the bottom becomes the pool's, a shorter one.
    EXPECT_TRUE(game.hold_until("Right", kStepLimit, [&] {
        const ScreenBox now = name();
        return now.found && now.width < workshop_name - 10;
    })) << "walking east did not show the next map";

    EXPECT_EQ(game.close(), 0);
}

}  // namespace
