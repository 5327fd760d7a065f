// A play-through of the demo world, headless and tick by tick, from the
// default save to the request for the credits, along the route the world's
// designer wrote into its World.ini. Every step has a bounded number of ticks
// and names itself when it fails, so a broken world stops the walk at once.
// The keys are recorded per map: the script is what a real-program replay
// presses. Depends on the gameplay harness and the built game's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/background_file_writer.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/holders.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"
#include "runtime/text.h"
#include "support/gameplay_harness.h"
#include "support/level_stage.h"
#include "support/output_capture.h"

namespace {

constexpr int kGameplayFrame = 4;
constexpr int kJumpToGameplayFrame = 5;
constexpr int kCreditsFrame = 7;
constexpr int kCell = 32;
constexpr int kKeyA = 'A';
constexpr int kKeyS = 'S';
constexpr int kRowStep = 24;
// The cellar's teleporter sends past its inner wall to this column.
constexpr int kTeleportColumn = 18;
constexpr int kInnerWallColumn = 16;
constexpr int kWallJumpEvery = 40;

std::string demo_world() {
    return std::string(SALT_GAME_DIR) + "/Worlds/Demo World";
}

std::string key_name(int key) {
    switch (key) {
        case keys::kLeft:
            return "Left";
        case keys::kRight:
            return "Right";
        case keys::kUp:
            return "Up";
        case keys::kDown:
            return "Down";
        case keys::kSpace:
            return "Space";
        default:
            return std::string(1, static_cast<char>(key));
    }
}

// The keys of one tick, and how a run of equal ticks reads in the script.
struct Keys {
    std::vector<int> held;
    std::vector<int> pressed;

    bool operator==(const Keys&) const = default;
    std::string describe() const {
        std::string text;
        for (int key : held) {
            text += (text.empty() ? "hold " : "+") + key_name(key);
        }
        for (int key : pressed) {
            text += (text.empty() ? "" : " ") + std::string("press ") + key_name(key);
        }
        return text.empty() ? "nothing" : text;
    }
};

Keys hold(int key) {
    return {{key}, {}};
}
Keys press(int key) {
    return {{}, {key}};
}
Keys hold_and_press(int held, int pressed) {
    return {{held}, {pressed}};
}

class DemoPlaythrough : public ::testing::Test {
public:
    // The built game's pictures, so that ground tiles fill the obstacle masks.
    static void SetUpTestSuite() {
        capture_stdout(
            [] { LevelStage::load_pictures(std::string(SALT_GAME_DIR) + "/World/Sprites.dat"); });
    }
    static void TearDownTestSuite() { reset_image_table(); }

protected:
    GameplayHarness game{demo_world(), 1};

    // ---- Ticks, recorded as the script ----------------------------------------------

    // The harness's own tick takes its keys as literals; the script's keys
    // are data, so the same steps are taken here.
    void tick(const Keys& keys = {}) {
        FakeWindow& window = game.window();
        for (int key = 0; key < keys::kCount; ++key) {
            window.set_key_held(key, false);
        }
        for (int key : keys.pressed) {
            window.queue_key(key, kActionPress);
            window.queue_key(key, kActionRelease);
        }
        window.poll_events();
        for (int key : keys.held) {
            window.set_key_held(key, true);
        }
        record(keys);
        game.manager().update_frame();
    }
    void record(const Keys& keys) {
        const std::string map = map_name();
        if (script_.empty() || script_.back().map != map || !(script_.back().keys == keys)) {
            script_.push_back({map, keys, 0});
        }
        ++script_.back().ticks;
    }

    // Ticks with `keys` until `reached` holds; fails naming the step when it
    // does not within `budget` ticks.
    void walk_until(const std::string& step, const Keys& keys, const std::function<bool()>& reached,
                    int budget) {
        for (int n = 0; n < budget; ++n) {
            if (reached()) {
                return;
            }
            tick(keys);
        }
        ASSERT_TRUE(reached()) << step << ": not reached within " << budget << " ticks; at "
                               << where();
    }

    // ---- What the test reads ------------------------------------------------------

    // The Alchemist; a stand-in while the frame has none (another frame runs).
    Active& alchemist() {
        static Active none("none", -1, -1, type::TheAlchemist);
        FrameObject* found = game.first(type::TheAlchemist);
        return found != nullptr ? static_cast<Active&>(*found) : none;
    }
    int column() { return alchemist().x / kCell; }
    int row() { return alchemist().y / kCell; }
    std::string map_name() {
        return std::to_string(static_cast<int>(game.globals().get(global_value::kMapX))) + "," +
               std::to_string(static_cast<int>(game.globals().get(global_value::kMapY)));
    }
    bool on_map(const std::string& map) {
        return game.current_frame_index() == kGameplayFrame && map_name() == map &&
               game.flag(group_play_running);
    }
    std::string where() {
        std::ostringstream text;
        text << "map " << map_name() << " pixel " << alchemist().x << "," << alchemist().y
             << " cell " << column() << "," << row() << " frame " << game.current_frame_index();
        return text.str();
    }
    bool standing() {
        return alchemist().alterables->get(alchemist_value::kState) == alchemist_state::kGround;
    }
    std::string touched() {
        FrameObject* variables = game.first(kFrameVariablesType);
        return variables != nullptr
                   ? variables->alterable_strings->get(frame_string::kTouchedContainerName)
                   : "";
    }
    INI& save() { return game.ini(type::SavegameIni); }
    std::string slot_file() {
        background_file_writer().flush();
        std::ifstream in(game.save_folder() + "/Slot 1.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool slot_has(const std::string& group, const std::string& item) {
        INI written("slot", 0, 0, 0);
        written.load_string(slot_file(), false);
        return written.has_group_item(group, item);
    }

    // ---- The inventory -------------------------------------------------------------

    bool inventory_open() { return game.flag(group_inventory); }
    FrameObject& marker() { return *game.first(type::ItemMarker); }
    std::string marked_caption() {
        for (FrameObject* caption : game.instances(type::Item)) {
            if (caption->x == marker().x + 24 && caption->y == marker().y) {
                return static_cast<Text*>(caption)->text;
            }
        }
        return "";
    }
    void open_inventory(const std::string& container) {
        walk_until(
            "touch " + container, {}, [&] { return touched() == container; }, 120);
        tick(press(keys::kSpace));
        tick();
        ASSERT_TRUE(inventory_open()) << "open the inventory at " << container;
    }
    void close_inventory() {
        tick(press(keys::kSpace));
        tick();
        ASSERT_FALSE(inventory_open()) << "close the inventory at " << where();
    }
    // The marker to the column (the player's or the container's) and to the
    // row of the item there, by Left/Right and Up/Down presses.
    void mark(const std::string& side, const std::string& item) {
        FrameObject& column = *game.first(side == "Player" ? type::PlayerItemBackground
                                                           : type::ContainerItemBackground);
        for (int n = 0; n < 4 && marker().x != column.x; ++n) {
            tick(press(marker().x < column.x ? keys::kRight : keys::kLeft));
        }
        ASSERT_EQ(marker().x, column.x) << "mark " << item;
        int wanted = -1;
        for (int n = 0; n < save().get_group_item_count(side); ++n) {
            if (save().get_group_item_name_at(side, n) == item) {
                wanted = n;
            }
        }
        ASSERT_GE(wanted, 0) << "mark " << item << ": not in " << side;
        const int rows = wanted - (marker().y - column.y) / kRowStep;
        for (int n = 0; n < std::abs(rows); ++n) {
            tick(press(rows < 0 ? keys::kUp : keys::kDown));
        }
        tick();
        ASSERT_EQ(marked_caption(), item) << "mark " << item;
    }
    void take(const std::string& container, const std::string& item) {
        mark(container, item);
        tick(press(kKeyS));
        tick();
        ASSERT_TRUE(save().has_group_item("Player", item)) << "take " << item;
        ASSERT_FALSE(save().has_group_item(container, item)) << "take " << item;
    }
    void give(const std::string& container, const std::string& item) {
        mark("Player", item);
        tick(press(kKeyS));
        tick();
        ASSERT_TRUE(save().has_group_item(container, item)) << "give " << item;
        ASSERT_FALSE(save().has_group_item("Player", item)) << "give " << item;
    }
    void equip(const std::string& item) {
        mark("Player", item);
        tick(press(kKeyA));
        tick();
        ASSERT_EQ(save().get_group_string("Player", item, ""), "Equipped") << "equip " << item;
    }

    // A jump from the ground with `direction` held, then on with it held
    // until `reached` holds.
    void jump_onto(const std::string& step, int direction, const std::function<bool()>& reached) {
        ASSERT_NO_FATAL_FAILURE(walk_until(
            step + " (standing first)", {}, [&] { return standing(); }, 60));
        tick(hold_and_press(direction, kKeyS));
        ASSERT_NO_FATAL_FAILURE(walk_until(step, hold(direction), reached, 200));
    }
    // Gripping the wall on the `direction` side with Up held, a wall jump
    // every 40 ticks, until `reached` holds.
    void climb_until(const std::string& step, int direction, const std::function<bool()>& reached,
                     int budget) {
        for (int n = 0; n < budget && !reached(); ++n) {
            tick(n % kWallJumpEvery == 0 ? Keys{{direction, kKeyA}, {kKeyS}}
                                         : Keys{{direction, kKeyA, keys::kUp}, {}});
        }
        ASSERT_TRUE(reached()) << step << ": not reached within " << budget << " ticks; at "
                               << where();
    }
    // With the inventory open, until the container holds the reaction's product.
    void wait_for_reaction(const std::string& step, const std::string& container,
                           const std::string& product, int budget) {
        walk_until(
            step, {}, [&] { return save().has_group_item(container, product); }, budget);
    }

    struct Stretch {
        std::string map;
        Keys keys;
        int ticks;
    };
    std::vector<Stretch> script_;

public:
    std::string script() {
        std::string text;
        for (const Stretch& stretch : script_) {
            text += stretch.map + ": " + stretch.keys.describe() + " x" +
                    std::to_string(stretch.ticks) + "\n";
        }
        return text;
    }
};

TEST_F(DemoPlaythrough, FromTheDefaultSaveToTheCredits) {
    const std::string printed = capture_stdout([&] {
        game.start();
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "start: the drop onto the chest", {}, [&] { return touched() == "Chest"; }, 200));
        ASSERT_EQ(map_name(), "0,0");
        EXPECT_EQ(std::make_pair(column(), row()), std::make_pair(9, 7));

        // The workshop's chest: the key and the boots, the boots equipped.
        ASSERT_NO_FATAL_FAILURE(open_inventory("Chest"));
        ASSERT_NO_FATAL_FAILURE(take("Chest", "Iron Key"));
        ASSERT_NO_FATAL_FAILURE(take("Chest", "Spring Boots"));
        ASSERT_NO_FATAL_FAILURE(equip("Spring Boots"));
        ASSERT_NO_FATAL_FAILURE(close_inventory());
        tick();
        EXPECT_TRUE(slot_has("Player", "Iron Key"));
        EXPECT_TRUE(slot_has("Player", "Spring Boots"));
        EXPECT_FALSE(slot_has("Chest", "Spring Boots"));
        EXPECT_TRUE(slot_has("Chest", "Old Coin"));
        EXPECT_EQ(save().get_group_string("Position", "X", ""), "9");

        // A side trip down the shaft: over the cellar's spikes onto the planks,
        // the teleporter past the inner wall, back over the wall by climbing,
        // and down into the spikes: the death returns to the workshop's save.
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: down the shaft", hold(keys::kLeft), [&] { return on_map("0,1"); }, 400));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: the cellar floor", {}, [&] { return row() == 13 && standing(); }, 200));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: before the spikes", hold(keys::kRight), [&] { return column() >= 7; },
            200));
        tick(hold_and_press(keys::kRight, kKeyS));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: onto the planks", hold(keys::kRight),
            [&] { return row() == 9 && standing(); }, 120));
        int before_ride = alchemist().x;
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: the teleporter", hold(keys::kRight),
            [&] {
                const bool rode = alchemist().x > before_ride + kCell;
                before_ride = alchemist().x;
                return rode;
            },
            200));
        EXPECT_EQ(column(), kTeleportColumn) << where();
        EXPECT_EQ(map_name(), "0,1");
        ASSERT_NO_FATAL_FAILURE(climb_until(
            "side trip: back over the wall", keys::kLeft,
            [&] { return column() < kInnerWallColumn; }, 300));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: into the spikes", hold(keys::kLeft), [&] { return game.flag(group_death); },
            300));
        EXPECT_EQ(row(), 13) << where();
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: the death's curtain", {},
            [&] { return game.current_frame_index() == kJumpToGameplayFrame; }, 200));
        tick();
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "side trip: back at the save", {}, [&] { return on_map("0,0"); }, 10));
        EXPECT_EQ(std::make_pair(column(), row()), std::make_pair(9, 8)) << where();
        EXPECT_EQ(save().get_group_string("Player", "Spring Boots", ""), "Equipped");

        // The pool: down the ramp, across the water, up to the moon altar.
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "0,0: east to the pool", hold(keys::kRight), [&] { return on_map("1,0"); }, 400));
        EXPECT_EQ(column(), 0);
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "1,0: through the water to the altar", hold(keys::kRight),
            [&] { return touched() == "Moon Altar"; }, 600));
        EXPECT_EQ(std::make_pair(column(), row()), std::make_pair(20, 8));
        ASSERT_NO_FATAL_FAILURE(open_inventory("Moon Altar"));
        ASSERT_NO_FATAL_FAILURE(take("Moon Altar", "Moon Dew"));
        ASSERT_NO_FATAL_FAILURE(close_inventory());
        tick();
        EXPECT_TRUE(slot_has("Player", "Moon Dew"));
        EXPECT_FALSE(slot_has("Moon Altar", "Moon Dew"));
        ASSERT_NO_FATAL_FAILURE(jump_onto("1,0: over the step, east to home", keys::kRight,
                                          [&] { return on_map("2,0"); }));

        // Home: the furnace brews the stone from vial, dew and key.
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "2,0: to the furnace", hold(keys::kRight), [&] { return touched() == "Furnace"; },
            400));
        EXPECT_EQ(std::make_pair(column(), row()), std::make_pair(12, 6));
        ASSERT_NO_FATAL_FAILURE(open_inventory("Furnace"));
        ASSERT_NO_FATAL_FAILURE(give("Furnace", "Glass Vial"));
        ASSERT_NO_FATAL_FAILURE(give("Furnace", "Moon Dew"));
        ASSERT_NO_FATAL_FAILURE(give("Furnace", "Iron Key"));
        ASSERT_NO_FATAL_FAILURE(wait_for_reaction("2,0: ember salt", "Furnace", "Ember Salt", 130));
        EXPECT_FALSE(save().has_group_item("Furnace", "Glass Vial"));
        EXPECT_FALSE(save().has_group_item("Furnace", "Moon Dew"));
        ASSERT_NO_FATAL_FAILURE(
            wait_for_reaction("2,0: the philosopher stone", "Furnace", "Philosopher Stone", 190));
        EXPECT_FALSE(save().has_group_item("Furnace", "Iron Key"));
        EXPECT_FALSE(save().has_group_item("Furnace", "Ember Salt"));
        ASSERT_NO_FATAL_FAILURE(take("Furnace", "Philosopher Stone"));
        ASSERT_NO_FATAL_FAILURE(close_inventory());
        tick();
        EXPECT_TRUE(slot_has("Player", "Philosopher Stone"));

        // The ledge, only within the boots' high jump; home and the hearth mark.
        ASSERT_NO_FATAL_FAILURE(jump_onto("2,0: onto the ledge", keys::kRight,
                                          [&] { return row() == 3 && standing(); }));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "2,0: to home", hold(keys::kRight), [&] { return touched() == "Home"; }, 400));
        ASSERT_NO_FATAL_FAILURE(open_inventory("Home"));
        ASSERT_NO_FATAL_FAILURE(give("Home", "Philosopher Stone"));
        ASSERT_NO_FATAL_FAILURE(close_inventory());
        tick();
        EXPECT_TRUE(slot_has("Home", "Philosopher Stone"));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "2,0: to the hearth mark", hold(keys::kLeft),
            [&] { return !game.instances(type::WinFader).empty(); }, 200));
        ASSERT_NO_FATAL_FAILURE(walk_until(
            "2,0: the winning fade", {},
            [&] { return game.current_frame_index() != kGameplayFrame; }, 400));
        EXPECT_EQ(game.current_frame_index(), kCreditsFrame);
    });
    EXPECT_FALSE(HasFailure()) << "the key script so far:\n" << script() << printed;
    for (const char* fault : {"not found", "invalid", "refused", "skipped"}) {
        EXPECT_EQ(printed.find(fault), std::string::npos) << fault << " in:\n" << printed;
    }
    // The key script, for a replay by the real program.
    if (std::getenv("SALT_PRINT_SCRIPT") != nullptr) {
        std::cerr << script();
    }
}

}  // namespace
