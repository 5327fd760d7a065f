// The demo world played in the real program, from launch to the credits and
// back to the menu, with keys as a player presses them: the menu and slot 1,
// the chest's key and boots, the shaft down to the cellar, the jump over its
// spikes, the teleporter, the climb back over the wall and the death in the
// spikes, the return to the workshop's save, the swim through the pool, the
// moon dew, the furnace's two reactions, the ledge, the stone into "Home",
// the fade, the credits and the menu. Every step waits for what the screen
// shows (the alchemist found by its coat, the map by the width of its name,
// the inventory by its marker, items by their icons' colours) within a
// bounded time, and names itself, where the alchemist was and a picture of
// the screen when it fails. The slot file is read after every inventory.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/ini.h"
#include "support/running_game.h"
#include "support/temp_dir.h"

namespace {

constexpr const char* kSlotFile = "/Salt of Embers - Demo World/Slot 1.ini";

// ---- What the screen shows --------------------------------------------------

constexpr ScreenRegion kWholeScreen{0, 0, 800, 512};
constexpr int kCell = 32;

// The alchemist by its coat (see coat_like): the coat's top row is 19 rows
// above the alchemist's hot spot (a sleeve may swing one higher); its middle
// is the hot spot's column.
constexpr int kCoatTopAboveHotSpot = 19;
constexpr int kAlchemistWidthAtMost = 40;
constexpr int kAlchemistHeightAtMost = 60;

// The level's name in white at the foot of the screen; its width tells the map.
constexpr ScreenRegion kLevelName{250, 480, 300, 28};
constexpr ScreenColour kNameWhite{255, 255, 255};
constexpr int kWorkshopName = 71;
constexpr int kCellarName = 49;

// The inventory: two columns of rows, the player's and the container's; the
// marker is an outline around one row, its colour by whether the item can move:
// yellow at rest, orange where it can, red where the container refuses it (the
// moon altar takes nothing, so the marker on a carried item there is red).
constexpr int kPlayerColumnX = 396;
constexpr int kContainerColumnX = 588;
constexpr int kFirstRowY = 95;
constexpr int kRowStep = 24;
constexpr int kRows = 15;
constexpr int kMarkerWidth = 184;
constexpr int kMarkerEdge = 2;  // the outline's thickness
constexpr ScreenColour kMarkerColours[] = {{240, 200, 60}, {240, 120, 60}, {200, 60, 60}};
constexpr int kMarkerTolerance = 6;

// Item icons by their main colour.
constexpr ScreenColour kGlassVial{200, 200, 230};
constexpr ScreenColour kIronKey{110, 110, 120};
constexpr ScreenColour kSpringBoots{170, 120, 60};
constexpr ScreenColour kMoonDew{120, 160, 230};
constexpr ScreenColour kEmberSalt{230, 120, 40};
constexpr ScreenColour kStone{200, 60, 60};
constexpr int kIconTolerance = 4;
constexpr int kIconPixelsAtLeast = 40;
// The equipped mark, a small disc in the row of an equipped item.
constexpr ScreenColour kEquippedMark{240, 200, 60};

// The cellar: from standing with the hot spot's x in this band, S with Right
// held lands on the planks over the spikes even when the game reads the S a
// dozen ticks after Right (a walk east ends against the spikes at x 284, too
// close for the jump). The planks, from x 352, in row 10; past their east
// end, below them, the teleporter by the inner wall's west face puts the
// alchemist past the wall, a few cells west of a hidden save point (whose
// touch would save there).
constexpr int kJumpFromWestX = 226;
constexpr int kJumpFromEastX = 256;
constexpr int kOverThePlanksX = 11 * kCell + 16;
constexpr int kPlanksRow = 10;
constexpr int kInnerWallX = 16 * kCell;
constexpr int kPastTheWallX = 17 * kCell + 4;
constexpr int kSpikesWestX = 9 * kCell;
constexpr int kSpikesMargin = 6;
constexpr int kCellarFloorRow = 13;

// The death's curtain is black; the win's fade white (the earth below the
// ledge); the credits white beside a picture lettered in violet.
constexpr double kCurtainClosed = 0.08;
constexpr ScreenRegion kEarth{0, 300, 800, 150};
constexpr double kFaded = 0.85;
constexpr ScreenRegion kBesideCredits{0, 0, 40, 512};
constexpr ScreenColour kCreditsBar{60, 40, 90};

struct Position {
    bool found = false;
    int x = 0, y = 0;
};

enum class Side { Player, Container };

class DemoWorldJourney : public ::testing::Test {
protected:
    // ---- Reading the screen -------------------------------------------------

    ScreenPicture picture() const { return game.grab(); }

    static ScreenBox coat_in(const ScreenPicture& shot) {
        const ScreenBox coat = shot.find_if(kPlayfield, coat_like);
        if (coat.pixels < kCoatPixelsAtLeast || coat.width > kAlchemistWidthAtMost ||
            coat.height > kAlchemistHeightAtMost) {
            return {};
        }
        return coat;
    }
    static Position position_of(const ScreenBox& coat) {
        if (!coat.found) {
            return {};
        }
        return {true, coat.x + coat.width / 2, coat.y + kCoatTopAboveHotSpot};
    }
    static Position alchemist_in(const ScreenPicture& shot) { return position_of(coat_in(shot)); }
    Position alchemist() const { return alchemist_in(picture()); }

    static int name_width(const ScreenPicture& shot) {
        const ScreenBox name = shot.find(kLevelName, kNameWhite, 2);
        return name.found ? name.width : 0;
    }
    bool map_shows(int name) const { return std::abs(name_width(picture()) - name) <= 2; }

    // The step's failure text: where the alchemist was and a picture of the screen.
    std::string where(const std::string& step) const {
        const ScreenPicture shot = picture();
        const Position at = alchemist_in(shot);
        std::string text = step + ": failed; the alchemist ";
        text += at.found
                    ? "at " + std::to_string(at.x) + "," + std::to_string(at.y) + " (cell " +
                          std::to_string(at.x / kCell) + "," + std::to_string(at.y / kCell) + ")"
                    : "not found";
        text += "; name width " + std::to_string(name_width(shot));
        if (!shot.empty()) {
            std::string name = step;
            for (char& c : name) {
                c = std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
            }
            text += "; screen in " + shot.save(name);
        }
        return text;
    }

    // Standing: found at the same place in pictures a few ticks apart.
    bool standing_still(Position* at = nullptr) const {
        ScreenBox coat;
        const bool still = game.stays(coat_in, &coat);
        if (at != nullptr) {
            *at = position_of(coat);
        }
        return still;
    }

    // ---- The inventory ------------------------------------------------------

    struct Marker {
        bool found = false;
        Side side = Side::Player;
        int row = 0;
    };
    // The row whose top edge is mostly a line of a marker colour: the icons
    // share the colours (the stone is red, the equipped mark yellow) but are
    // a few pixels wide, and the equipped mark may cover a little of the edge.
    static Marker marker_in(const ScreenPicture& shot) {
        for (const Side side : {Side::Player, Side::Container}) {
            const int x = side == Side::Player ? kPlayerColumnX : kContainerColumnX;
            for (int row = 0; row < kRows; ++row) {
                const ScreenRegion top_edge{x, kFirstRowY + kRowStep * row, kMarkerWidth,
                                            kMarkerEdge};
                for (const ScreenColour& colour : kMarkerColours) {
                    if (shot.find(top_edge, colour, kMarkerTolerance).pixels >=
                        kMarkerEdge * kMarkerWidth / 2) {
                        return {true, side, row};
                    }
                }
            }
        }
        return {};
    }
    Marker marker() const { return marker_in(picture()); }
    bool inventory_open() const { return marker().found; }

    static ScreenRegion icon_region(Side side, int row) {
        const int x = side == Side::Player ? kPlayerColumnX : kContainerColumnX;
        return {x + 3, kFirstRowY + kRowStep * row + 3, 26, kRowStep - 6};
    }
    // The row of the column whose icon has the colour, or -1.
    static int row_of(const ScreenPicture& shot, Side side, ScreenColour icon) {
        for (int row = 0; row < kRows; ++row) {
            if (shot.find(icon_region(side, row), icon, kIconTolerance).pixels >=
                kIconPixelsAtLeast) {
                return row;
            }
        }
        return -1;
    }
    int row_of(Side side, ScreenColour icon) const { return row_of(picture(), side, icon); }

    // Presses `key` once and waits for what it brings. Once the screen shows
    // the state a press is meant for, the game takes it: a second press while
    // a slow frame keeps the first one's result from the screen would undo
    // what the first did (Space, S and A toggle).
    bool press_then(const std::string& key, const std::function<bool()>& done) {
        game.press(key);
        return game.wait_for(kStepLimit, done);
    }

    void open_inventory(const std::string& step) {
        ASSERT_TRUE(press_then("space", [&] { return inventory_open(); }))
            << where(step + ": open the inventory");
    }
    void close_inventory(const std::string& step) {
        ASSERT_TRUE(press_then("space", [&] { return !inventory_open(); }))
            << where(step + ": close the inventory");
    }
    // The marker to the item's row of the column, a press at a time.
    void mark(const std::string& step, Side side, ScreenColour icon) {
        const int row = row_of(side, icon);
        ASSERT_GE(row, 0) << where(step + ": the item is not in its column");
        for (int n = 0; n < 2 * kRows; ++n) {
            const Marker now = marker();
            ASSERT_TRUE(now.found) << where(step + ": no marker");
            if (now.side == side && now.row == row) {
                return;
            }
            const std::string key = now.side != side ? (side == Side::Player ? "Left" : "Right")
                                    : now.row < row  ? "Down"
                                                     : "Up";
            ASSERT_TRUE(press_then(key, [&] {
                const Marker moved = marker();
                return moved.found && (moved.side != now.side || moved.row != now.row);
            })) << where(step + ": " + key + " did not move the marker");
        }
        const Marker last = marker();
        FAIL() << where(step + ": the marker did not reach the item's row " + std::to_string(row) +
                        "; it is in row " + std::to_string(last.row) +
                        (last.side == side ? " of the column" : " of the other column"));
    }
    // S moves the marked item to the other column.
    void transfer(const std::string& step, Side from, ScreenColour icon) {
        ASSERT_NO_FATAL_FAILURE(mark(step, from, icon));
        const Side to = from == Side::Player ? Side::Container : Side::Player;
        ASSERT_TRUE(press_then("s", [&] {
            const ScreenPicture shot = picture();
            return row_of(shot, to, icon) >= 0 && row_of(shot, from, icon) < 0;
        })) << where(step + ": S did not move the item");
    }
    void take(const std::string& step, ScreenColour icon) { transfer(step, Side::Container, icon); }
    void give(const std::string& step, ScreenColour icon) { transfer(step, Side::Player, icon); }
    // A equips the marked item: the equipped mark shows in its row.
    void equip(const std::string& step, ScreenColour icon) {
        ASSERT_NO_FATAL_FAILURE(mark(step, Side::Player, icon));
        const int row = row_of(Side::Player, icon);
        const ScreenRegion row_band{kPlayerColumnX + 2, kFirstRowY + kRowStep * row + 2,
                                    kMarkerWidth - 4, kRowStep - 4};
        ASSERT_TRUE(press_then("a", [&] {
            return picture().find(row_band, kEquippedMark, 4).pixels > 20;
        })) << where(step + ": A did not equip");
    }

    // ---- The slot file ------------------------------------------------------

    std::string slot_path() const { return game.settings_folder() + kSlotFile; }
    // Whether the slot file lists the item in the group, within a few seconds
    // (the save is written as the inventory closes).
    bool slot_lists(const std::string& group, const std::string& item, bool listed = true) {
        return game.wait_for(kStepLimit, [&] {
            INI slot("slot", 0, 0, 0);
            slot.load_string(read_file_bytes(slot_path()), false);
            return slot.has_group_item(group, item) == listed;
        });
    }
    std::string slot_text() const { return "slot file:\n" + read_file_bytes(slot_path()); }

    // ---- Moving ---------------------------------------------------------------

    // Holds the keys until `reached` holds or `limit` seconds pass.
    bool hold_keys_until(std::initializer_list<const char*> keys, double limit,
                         const std::function<bool()>& reached) {
        for (const char* key : keys) {
            game.key_down(key);
        }
        const bool held = game.wait_for(limit, reached);
        for (const char* key : keys) {
            game.key_up(key);
        }
        return held;
    }
    // Holds `direction` until the alchemist stands still against something.
    bool walk_until_stopped(const std::string& direction, double limit,
                            const std::function<bool(Position)>& there) {
        game.key_down(direction);
        const bool stopped = game.wait_for(limit, [&] {
            Position at;
            return standing_still(&at) && there(at);
        });
        game.key_up(direction);
        return stopped;
    }
    // Dark in two pictures a few ticks apart: a single dark picture may be
    // one grabbed between two frames.
    bool bubble_shows() const {
        return picture().find_if(kPlayfield, bubble_like).pixels >= kBubblePixelsAtLeast;
    }
    bool curtain_closed() const {
        if (picture().mean(kWholeScreen) >= kCurtainClosed) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        return picture().mean(kWholeScreen) < kCurtainClosed;
    }

    // ---- The steps of the journey ------------------------------------------------

    // Slot 1 from the menu; from the saved slot when one is given.
    void start_slot_1(const std::string& saved = "") {
        if (!saved.empty()) {
            std::filesystem::create_directories(std::filesystem::path(slot_path()).parent_path());
            std::ofstream(slot_path(), std::ios::binary) << saved;
        }
        ASSERT_TRUE(game.launch());
        ASSERT_TRUE(game.reach_menu()) << game.failed_step() << "\n" << game.log();
        ASSERT_TRUE(game.play_slot_1()) << game.failed_step() << "\n" << game.log();
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
            return saved.empty() ? map_shows(kWorkshopName) : name_width(picture()) > 0;
        })) << where("start: the first map");
    }

    void chest_key_and_boots() {
        const std::string step = "workshop chest";
        // The alchemist shows as play begins and drops onto the chest; Space
        // opens it once it stands there.
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return standing_still(); }))
            << where(step + ": standing on the chest");
        ASSERT_NO_FATAL_FAILURE(open_inventory(step));
        ASSERT_GE(row_of(Side::Container, kIronKey), 0) << where(step + ": no key in the chest");
        ASSERT_NO_FATAL_FAILURE(take(step + ": the key", kIronKey));
        ASSERT_NO_FATAL_FAILURE(take(step + ": the boots", kSpringBoots));
        ASSERT_NO_FATAL_FAILURE(equip(step + ": the boots", kSpringBoots));
        ASSERT_NO_FATAL_FAILURE(close_inventory(step));
        EXPECT_TRUE(slot_lists("Player", "Iron Key")) << slot_text();
        EXPECT_TRUE(slot_lists("Player", "Spring Boots")) << slot_text();
        EXPECT_TRUE(slot_lists("Chest", "Spring Boots", false)) << slot_text();
        EXPECT_TRUE(slot_lists("Chest", "Old Coin")) << slot_text();
    }

    void down_the_shaft() {
        ASSERT_TRUE(hold_keys_until({"Left"}, kStepLimit, [&] { return map_shows(kCellarName); }))
            << where("down the shaft to the cellar");
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return standing_still(); }))
            << where("the cellar floor");
    }

    // A press of Right at a time, each waited on until the alchemist stands
    // still, until it stands at x or east of it: a press moves it a few
    // pixels whenever the game reads it, where a walk let go of once seen at
    // x can run on far past it on a busy machine.
    void step_east_to(const std::string& step, int x, Position& at) {
        constexpr int kStepsAtMost = 40;
        for (int n = 0; n < kStepsAtMost; ++n) {
            ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return standing_still(&at); }))
                << where(step + ": standing still");
            if (at.x >= x) {
                return;
            }
            game.press("Right");
        }
        FAIL() << where(step + ": Right did not take the alchemist there");
    }

    // From the foot of the shaft, west of the band before the spikes, into
    // the band; from there S with Right held lands on the planks, and Right
    // is let go once the alchemist is seen over them. Then off their east end
    // down onto the teleporter, which puts the alchemist past the wall, where
    // it stops short of the hidden save point.
    void over_the_spikes_and_through_the_teleporter() {
        Position at;
        ASSERT_NO_FATAL_FAILURE(
            step_east_to("cellar: the band before the spikes", kJumpFromWestX, at));
        ASSERT_LE(at.x, kJumpFromEastX) << where("cellar: a step ran past the jump's band");
        const std::string jumped = " (jumped from x " + std::to_string(at.x) + ")";
        bool died = false;
        game.key_down("Right");
        game.press("s");
        const bool over_the_planks = game.wait_for(kStepLimit, [&] {
            died = curtain_closed();
            at = alchemist();
            return died || (at.found && at.x >= kOverThePlanksX && at.y / kCell < kPlanksRow);
        });
        game.key_up("Right");
        ASSERT_TRUE(over_the_planks) << where("cellar: over the spikes onto the planks" + jumped);
        ASSERT_FALSE(died) << where("cellar: the jump over the spikes" + jumped);
        ASSERT_NO_FATAL_FAILURE(step_east_to("cellar: through the teleporter", kPastTheWallX, at));
    }

    // Gripping the wall with Up held climbs it; on west from its top, the fall
    // ends in the spikes. Landing west of them (from a fast walk off the
    // planks) the walk turns east into them at once, before it reaches the
    // box behind the false wall, whose touch would save there; landing on the
    // teleporter, the climb starts again.
    void back_over_the_wall_into_the_spikes() {
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(hold_keys_until({"Left", "a", "Up"}, kStepLimit, [&] {
                const Position at = alchemist();
                return at.found && at.x < kInnerWallX;
            })) << where("cellar: climb back over the wall");
            Position at;
            bool died = false;
            game.key_down("Left");
            const bool ended = game.wait_for(kStepLimit, [&] {
                died = curtain_closed();
                at = alchemist();
                return died || (at.found &&
                                (at.x >= kPastTheWallX || (at.x < kSpikesWestX - kSpikesMargin &&
                                                           at.y / kCell == kCellarFloorRow)));
            });
            game.key_up("Left");
            ASSERT_TRUE(ended) << where("cellar: west from the wall");
            if (!died && at.x < kSpikesWestX) {
                died = hold_keys_until({"Right"}, kStepLimit, [&] { return curtain_closed(); });
                ASSERT_TRUE(died) << where("cellar: east into the spikes");
            }
            if (died) {
                return;
            }
        }
        FAIL() << where("cellar: the climb ended on the teleporter three times");
    }

    // The death's curtain opens on the workshop, at the save the chest wrote.
    void back_at_the_save() {
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return map_shows(kWorkshopName); }))
            << where("the death: back in the workshop") << "\n"
            << slot_text();
        Position at;
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] { return standing_still(&at); }))
            << where("the death: standing at the save");
        EXPECT_EQ(at.x / kCell, 9) << where("the death: the save's column");
        EXPECT_EQ(at.y / kCell, 8) << where("the death: the save's row");
        EXPECT_TRUE(slot_lists("Player", "Spring Boots")) << slot_text();
    }

    // East to the pool, down its ramp, through the water, up to the altar
    // against the step, whose words show.
    void through_the_pool_to_the_moon_altar() {
        ASSERT_TRUE(hold_keys_until({"Right"}, 2 * kStepLimit, [&] {
            return !map_shows(kWorkshopName) && bubble_shows();
        })) << where("pool: east to the moon altar");
        pool_name_ = name_width(picture());
        EXPECT_NE(pool_name_, 0) << where("pool: its name");
    }

    void the_moon_dew() {
        const std::string step = "pool: the moon altar";
        ASSERT_NO_FATAL_FAILURE(open_inventory(step));
        ASSERT_NO_FATAL_FAILURE(take(step + ": the moon dew", kMoonDew));
        ASSERT_NO_FATAL_FAILURE(close_inventory(step));
        EXPECT_TRUE(slot_lists("Player", "Moon Dew")) << slot_text();
        EXPECT_TRUE(slot_lists("Moon Altar", "Moon Dew", false)) << slot_text();
    }

    // A jump onto the step with Right held, again while the step still
    // blocks, and on east to home.
    void over_the_step_to_home() {
        game.key_down("Right");
        const bool home = game.wait_for(kStepLimit, [&] {
            if (std::abs(name_width(picture()) - pool_name_) > 2) {
                return true;
            }
            game.press("s");
            return game.wait_for(1.0,
                                 [&] { return std::abs(name_width(picture()) - pool_name_) > 2; });
        });
        home_name_ = name_width(picture());
        ASSERT_TRUE(home) << where("pool: over the step, east to home");
    }

    // The furnace: vial and dew make ember salt, which with the key makes the
    // stone; the stone taken.
    void the_furnace_brews_the_stone() {
        // Nanna, on the way, speaks too; the furnace is the first container
        // touched past her and Liv.
        constexpr int kPastThePeopleX = 11 * kCell;
        ASSERT_TRUE(hold_keys_until({"Right"}, kStepLimit, [&] {
            const Position at = alchemist();
            return at.found && at.x >= kPastThePeopleX && bubble_shows();
        })) << where("home: east to the furnace");
        const std::string step = "home: the furnace";
        ASSERT_NO_FATAL_FAILURE(open_inventory(step));
        ASSERT_NO_FATAL_FAILURE(give(step + ": the vial", kGlassVial));
        ASSERT_NO_FATAL_FAILURE(give(step + ": the dew", kMoonDew));
        ASSERT_NO_FATAL_FAILURE(give(step + ": the key", kIronKey));
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
            return row_of(Side::Container, kEmberSalt) >= 0;
        })) << where(step + ": the ember salt");
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
            const ScreenPicture shot = picture();
            return row_of(shot, Side::Container, kStone) >= 0 &&
                   row_of(shot, Side::Container, kEmberSalt) < 0 &&
                   row_of(shot, Side::Container, kIronKey) < 0;
        })) << where(step + ": the philosopher stone");
        ASSERT_NO_FATAL_FAILURE(take(step + ": the stone", kStone));
        ASSERT_NO_FATAL_FAILURE(close_inventory(step));
        EXPECT_TRUE(slot_lists("Player", "Philosopher Stone")) << slot_text();
        EXPECT_TRUE(slot_lists("Furnace", "Glass Vial", false)) << slot_text();
        EXPECT_TRUE(slot_lists("Furnace", "Iron Key", false)) << slot_text();
    }

    // The boots' high jump onto the ledge (again while below it), east to
    // "Home" against the wall, the stone given.
    void onto_the_ledge_and_home() {
        constexpr int kLedgeTop = 4 * kCell;
        game.key_down("Right");
        // Up there the walk may carry the alchemist on under the lamps, whose
        // light hides the coat, to "Home" at the east end, whose words show
        // above it.
        constexpr ScreenRegion kAboveHome{560, 0, 240, kLedgeTop};
        const bool on_ledge = game.wait_for(kStepLimit, [&] {
            game.press("s");
            return game.wait_for(1.2, [&] {
                const ScreenPicture shot = picture();
                const Position at = alchemist_in(shot);
                return (at.found && at.y < kLedgeTop) ||
                       shot.find_if(kAboveHome, bubble_like).pixels >= kBubblePixelsAtLeast;
            });
        });
        game.key_up("Right");
        ASSERT_TRUE(on_ledge) << where("home: onto the ledge");
        ASSERT_TRUE(hold_keys_until({"Right"}, kStepLimit, [&] {
            const Position at = alchemist();
            return bubble_shows() && (!at.found || at.x > 20 * kCell);
        })) << where("home: east along the ledge");
        const std::string step = "home: the stone home";
        ASSERT_NO_FATAL_FAILURE(open_inventory(step));
        ASSERT_NO_FATAL_FAILURE(give(step, kStone));
        ASSERT_NO_FATAL_FAILURE(close_inventory(step));
        EXPECT_TRUE(slot_lists("Home", "Philosopher Stone")) << slot_text();
        EXPECT_TRUE(slot_lists("Player", "Philosopher Stone", false)) << slot_text();
    }

    // West onto the hearth mark: the fade to white, the credits, Escape, the
    // menu's information pages, and Return through them to "Play".
    void the_win_and_the_credits() {
        ASSERT_TRUE(hold_keys_until({"Left"}, kStepLimit, [&] {
            return picture().mean(kEarth) > kFaded;
        })) << where("the win: onto the hearth mark");
        ASSERT_TRUE(game.wait_for(kStepLimit, [&] {
            const ScreenPicture shot = picture();
            return shot.mean(kBesideCredits) > 0.99 &&
                   shot.find(kWholeScreen, kCreditsBar, 2).found;
        })) << where("the credits");
        ASSERT_TRUE(press_then("Escape", [&] { return game.info_page() == 0; }))
            << where("the credits: Escape to the menu's information pages");
        EXPECT_TRUE(game.leave_info_pages(kMenuPlayX))
            << where("the menu after the credits") << "; " << game.failed_step();
    }

    RunningGame game;
    int pool_name_ = 0;
    int home_name_ = 0;
};

TEST_F(DemoWorldJourney, FromTheMenuThroughTheCellarsDeathBackToTheSaveAndOnToThePool) {
    ASSERT_NO_FATAL_FAILURE(start_slot_1());
    ASSERT_NO_FATAL_FAILURE(chest_key_and_boots());
    ASSERT_NO_FATAL_FAILURE(down_the_shaft());
    ASSERT_NO_FATAL_FAILURE(over_the_spikes_and_through_the_teleporter());
    ASSERT_NO_FATAL_FAILURE(back_over_the_wall_into_the_spikes());
    ASSERT_NO_FATAL_FAILURE(back_at_the_save());
    ASSERT_NO_FATAL_FAILURE(through_the_pool_to_the_moon_altar());
    EXPECT_EQ(game.close(), 0);
}

// The pool's west edge with the chest's key and boots, as the first test
// leaves it.
constexpr const char* kAtThePoolWithTheBoots =
    "[Position]\nX Map=1\nY Map=0\nX=2\nY=6\nDirection=0\n"
    "[Player]\nGlass Vial=Unequipped\nIron Key=Unequipped\nSalt Journal=Unequipped\n"
    "Spring Boots=Equipped\n[Moon Altar]\nMoon Dew=Stored\n";

TEST_F(DemoWorldJourney, FromThePoolThroughTheFurnaceToTheCreditsAndBack) {
    ASSERT_NO_FATAL_FAILURE(start_slot_1(kAtThePoolWithTheBoots));
    ASSERT_NO_FATAL_FAILURE(through_the_pool_to_the_moon_altar());
    ASSERT_NO_FATAL_FAILURE(the_moon_dew());
    ASSERT_NO_FATAL_FAILURE(over_the_step_to_home());
    ASSERT_NO_FATAL_FAILURE(the_furnace_brews_the_stone());
    ASSERT_NO_FATAL_FAILURE(onto_the_ledge_and_home());
    ASSERT_NO_FATAL_FAILURE(the_win_and_the_credits());
    EXPECT_EQ(game.close(), 0);
}

}  // namespace
