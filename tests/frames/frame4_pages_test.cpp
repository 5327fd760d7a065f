// The main menu's save-slot labels, the held erase with its countdown and
// cancels, and the options page that saves "Settings.ini" at each press, run
// tick by tick on the fake window (see menu_harness.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "core/background_file_writer.h"
#include "core/platform.h"
#include "core/safe_file.h"
#include "menu_harness.h"
#include "objects/menu_types.h"
#include "support/held_writes.h"
#include "support/temp_dir.h"

namespace {

using namespace menu_harness;
using ::testing::HasSubstr;

constexpr int kLeft = keys::kLeft;
constexpr int kRight = keys::kRight;
constexpr int kEnter = keys::kEnter;
constexpr int kEscape = keys::kEscape;

class MenuPagesTest : public MenuTest {
protected:
    // From the first tick of a visit: Erase, taken by a tap.
    void open_erase_page() {
        tap({kRight});
        tap({kEnter});
        ASSERT_TRUE(menu().erase_page_group);
    }
    void open_options_page() {
        tap({kRight});
        tap({kRight});
        tap({kEnter});
        ASSERT_TRUE(menu().options_page_group);
    }
    int label_frame(int slot) {
        const int labels[] = {type::Slot1Label, type::Slot2Label, type::Slot3Label};
        return object(labels[slot - 1]).get_frame();
    }
    double countdown() { return value(type::EraseBlob, erase_blob_value::kCountdown); }
    bool hint_shown() { return object(type::HoldEnterToEraseLabel).visible; }
    // The channel the "Erase" sound plays on, or -1.
    int erase_channel() {
        for (int ch = 0; ch < 32; ++ch) {
            if (playing_on(ch) == "Erase") {
                return ch;
            }
        }
        return -1;
    }
    void hold_for(int ticks) {
        for (int t = 0; t < ticks; ++t) {
            tick();
        }
    }
};

TEST_F(MenuPagesTest, SlotLabelsShowTheSavesOfTheWorld) {
    write_slot(1);
    write_slot(3);
    dir_.write("Settings/Slot 2.ini", "[Player]\n");  // another world's folder
    start_menu();
    EXPECT_EQ(label_frame(1), 1);
    EXPECT_EQ(label_frame(2), 0);
    EXPECT_EQ(label_frame(3), 1);
}

// A slot write still on the background writer counts as saved on the menu, and
// an erase waits for such a write rather than letting it bring the slot back.
TEST_F(MenuPagesTest, ASlotWriteStillOnItsWayShowsAsSavedAndStaysErased) {
    {
        WritesHeldUntilFlush held;
        // Handed over after the switch to the menu, which waits for writes.
        start_menu([&] { background_file_writer().write(save_path(2), "[Player]\n"); });
        EXPECT_EQ(label_frame(2), 1);
    }
    open_erase_page();
    tap({kRight});  // slot 2
    tick({kEnter});
    hold_for(68);
    {
        WritesHeldUntilFlush held;
        background_file_writer().write(save_path(2), "[Player]\nX=2\n");
        tick();  // the 70th tick counted from the press: the erase
    }
    EXPECT_FALSE(file_exists(save_path(2)));
}

TEST_F(MenuPagesTest, HoldingSelectForSeventyTicksErasesTheSlot) {
    for (bool release_at_the_end : {false, true}) {
        write_slot(1);
        write_slot(2);
        write_slot(3);
        start_menu();
        open_erase_page();
        tap({kRight});  // slot 2
        EXPECT_TRUE(hint_shown());
        tick({kEnter});
        EXPECT_EQ(countdown(), 69);
        EXPECT_TRUE(object(type::EraseBlob).visible);
        const int channel = erase_channel();
        EXPECT_NE(channel, -1);
        hold_for(68);
        EXPECT_EQ(countdown(), 1);
        EXPECT_TRUE(file_exists(save_path(2)));

        if (release_at_the_end) {
            tick({}, {kEnter});
            EXPECT_TRUE(file_exists(save_path(2)));
            EXPECT_EQ(countdown(), -1);
            EXPECT_FALSE(object(type::EraseBlob).visible);
            EXPECT_EQ(playing_on(channel), "");
            EXPECT_EQ(label_frame(2), 1);
        } else {
            tick();  // the 70th tick counted from the press
            EXPECT_FALSE(file_exists(save_path(2)));
            EXPECT_EQ(countdown(), -1);
            EXPECT_FALSE(object(type::EraseBlob).visible);
            EXPECT_EQ(plays.back(), "Complete Erase");
            // The blob overlaps the label under the cursor alone.
            EXPECT_EQ(label_frame(1), 1);
            EXPECT_EQ(label_frame(2), 0);
            EXPECT_EQ(label_frame(3), 1);
            // Still held, then pressed again on the now empty slot: nothing.
            hold_for(10);
            EXPECT_FALSE(hint_shown());
            tick({}, {kEnter});
            tick({kEnter});
            hold_for(80);
            EXPECT_EQ(countdown(), -1);
            EXPECT_EQ(plays.back(), "Complete Erase");
        }
        EXPECT_TRUE(file_exists(save_path(1)));
        EXPECT_TRUE(file_exists(save_path(3)));
        plays.clear();
    }
}

TEST_F(MenuPagesTest, AnArrowCancelsTheEraseAndMovesTheCursor) {
    write_slot(1);
    write_slot(2);
    start_menu();
    open_erase_page();
    tick({kEnter});
    hold_for(10);
    const int channel = erase_channel();
    tick({kRight});  // Enter still held
    EXPECT_EQ(object(type::SlotMenuSelector).x, 348);
    EXPECT_EQ(countdown(), -1);
    EXPECT_FALSE(object(type::EraseBlob).visible);
    EXPECT_EQ(playing_on(channel), "");
    EXPECT_EQ(plays.back(), "Move Cursor");
    hold_for(100);
    EXPECT_TRUE(file_exists(save_path(1)));
    EXPECT_TRUE(file_exists(save_path(2)));
}

TEST_F(MenuPagesTest, SelectOnAnEmptySlotDoesNothing) {
    write_slot(2);
    start_menu();
    open_erase_page();
    const std::size_t before = plays.size();
    tick({kEnter});
    hold_for(100);
    EXPECT_FALSE(hint_shown());
    EXPECT_EQ(countdown(), -1);
    EXPECT_FALSE(object(type::EraseBlob).visible);
    EXPECT_EQ(plays.size(), before);
    EXPECT_TRUE(file_exists(save_path(2)));
}

// Leaving the erase page mid-countdown used to keep the countdown running:
// reopened with the key still held, it went on with the cursor home on slot 1
// and erased that slot, never chosen.
TEST_F(MenuPagesTest, LeavingTheErasePageCancelsTheErase) {
    write_slot(1);
    write_slot(2);
    start_menu();
    open_erase_page();
    tap({kRight});
    tick({kEnter});
    hold_for(10);
    const int channel = erase_channel();
    tick({kEscape});  // Enter still held
    EXPECT_TRUE(menu().main_page_group);
    EXPECT_EQ(countdown(), -1);
    EXPECT_FALSE(object(type::EraseBlob).visible);
    EXPECT_EQ(playing_on(channel), "");
    tick();
    tap({'S'});  // select again, Enter still held
    ASSERT_TRUE(menu().erase_page_group);
    hold_for(100);
    EXPECT_TRUE(file_exists(save_path(1)));
    EXPECT_TRUE(file_exists(save_path(2)));
    EXPECT_EQ(countdown(), -1);
}

// The cancel used to stop the erase sound's old channel in every tick the key
// was up, cutting whatever menu sound the rotation had put there since.
TEST_F(MenuPagesTest, ACancelledOrFinishedEraseLeavesItsChannelAlone) {
    for (bool finish : {false, true}) {
        write_slot(1);
        start_menu();
        open_erase_page();
        tick({kEnter});
        const int channel = erase_channel();
        ASSERT_NE(channel, -1);
        hold_for(finish ? 69 : 5);
        EXPECT_EQ(file_exists(save_path(1)), !finish);
        tick({}, {kEnter});
        // Seventeen sounds bring the rotation back to that channel; a finished
        // erase's "Complete Erase" was one of them.
        for (int n = 0; n < (finish ? 16 : 17); ++n) {
            tap({n % 2 == 0 ? kRight : kLeft});
        }
        EXPECT_EQ(playing_on(channel), "Move Cursor") << finish;
        tick();
        EXPECT_EQ(playing_on(channel), "Move Cursor") << finish;
    }
}

TEST_F(MenuPagesTest, OptionsCycleAndAreSavedAtEachPress) {
    start_menu();
    open_options_page();
    const std::string file = "Settings/Settings.ini";
    for (int quality : {1, 2, 0}) {
        tap({kEnter});
        EXPECT_EQ(read_file_bytes(file),
                  "[General]\nFullscreen=0\nQuality=" + std::to_string(quality) + "\n\n");
        EXPECT_EQ(manager->values->get(global_value::kQuality), quality);
        EXPECT_EQ(object(type::QualityLabel).get_frame(), quality);
        EXPECT_EQ(plays.back(), "Select");
    }
    EXPECT_FALSE(object(type::RestartTheGameForWindowModeToUpdate).visible);
    tap({kRight});
    EXPECT_TRUE(object(type::RestartTheGameForWindowModeToUpdate).visible);
    for (int fullscreen : {1, 0}) {
        tap({kEnter});
        EXPECT_EQ(read_file_bytes(file),
                  "[General]\nFullscreen=" + std::to_string(fullscreen) + "\nQuality=0\n\n");
        EXPECT_EQ(object(type::FullscreenLabel).get_frame(), fullscreen);
        EXPECT_EQ(manager->values->get(global_value::kFullscreen), 0);  // applies next start
    }
    tap({kRight});
    EXPECT_FALSE(object(type::RestartTheGameForWindowModeToUpdate).visible);
    tap({kEnter});
    EXPECT_TRUE(menu().main_page_group);
}

TEST_F(MenuPagesTest, AStoredSettingOutOfRangeCyclesBackToZero) {
    shared_ini_store()["Settings"] = {{"General", {{"Quality", "5"}}}};
    start_menu();
    open_options_page();
    tap({kEnter});
    EXPECT_EQ(read_file_bytes("Settings/Settings.ini"), "[General]\nQuality=0\n\n");
    EXPECT_EQ(object(type::QualityLabel).get_frame(), 0);
}

TEST_F(MenuPagesTest, AFailedSaveKeepsTheOldFile) {
    const std::string old_text = "[General]\nQuality=0\n";
    dir_.write("Settings/Settings.ini", old_text);
    start_menu();
    open_options_page();
    // The save's temporary file is lost before its rename, as on a failing disk.
    safe_file_testing::set_before_rename_hook([] {
        for (const std::string& name : temporary_files_of("Settings/Settings.ini")) {
            std::filesystem::remove("Settings/" + name);
        }
    });
    const std::string printed = capture_stdout([&] { tap({kEnter}); });
    safe_file_testing::set_before_rename_hook(nullptr);
    EXPECT_THAT(printed, HasSubstr("Could not save"));
    EXPECT_EQ(read_file_bytes("Settings/Settings.ini"), old_text);
    EXPECT_EQ(object(type::QualityLabel).get_frame(), 1);
    EXPECT_EQ(static_cast<INI&>(*menu().get_instance(type::SettingsIni)).get_number("Quality", 0),
              1);
}

}  // namespace
