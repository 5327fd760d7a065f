// The inventory screen through the gameplay harness: opening and closing,
// pages and captions, the marker's rules (with capacities out of range held
// to 0..15), the refusals in their order (with the refusal of a second item of
// one name), giving, taking, equipping by the marker's own row, and the
// encyclopedia page with its pictures, each looked up once per visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/values.h"
#include "gameplay/holders.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/layer.h"
#include "runtime/text.h"
#include "support/alchemist_world.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

// Icon x of the player and container columns. Captions sit 24 pixels to the right, and rows come
// from row_y.
constexpr int kPlayerX = 396;
constexpr int kContainerX = 588;
// The layer whose visibility shows whether the inventory screen is up.
constexpr int kInventoryLayer = 8;
// open() presses this key; pressing it a second time closes the screen.
constexpr int kKeyD = 'D';

// Row 0 is at y 95 and each row is 24 lower: row 9 gives 311, row 14 gives 431.
int row_y(int row) {
    return 95 + 24 * row;
}

// Item names that sort in the order of their numbers.
std::string numbered_item(int n) {
    // Adds a leading 0 below 10, so 5 gives "Item 05" and 12 gives "Item 12". Text order then
    // matches number order for 0 to 99.
    return std::string("Item ") + (n < 10 ? "0" : "") + std::to_string(n);
}

// A save text whose Player group holds count unequipped items, "Item 00" upward. carried(0) yields
// only the group header.
std::string carried(int count) {
    std::string text = "[Player]\n";
    for (int n = 0; n < count; ++n) {
        text += numbered_item(n) + "=Unequipped\n";
    }
    return text;
}

// The Alchemist standing on the floor of the play fixture, with a world
// folder of its own for the item pictures and a container "Chest" touched.
class Inventory {
public:
    // The world folder is the temp folder, the only container group is an empty Chest, and
    // Items.ini is empty. Tests replace these before their first tick when they need more.
    Inventory() {
        world.game.global_strings().set(global_string::kWorldFolder, folder.path());
        containers("[Chest]\n");
        items("");
    }

    void items(const std::string& text) { world.game.ini(type::ItemsIni).load_string(text, false); }
    void containers(const std::string& text) {
        world.game.ini(type::ContainersIni).load_string(text, false);
    }
    // The save game keeps "Player" as its current group.
    void save(const std::string& text) {
        world.game.ini(type::SavegameIni).load_string(text, false);
    }
    INI& savegame() { return world.game.ini(type::SavegameIni); }

    // What the level builder and the container contact leave for a container
    // under the Alchemist's feet.
    void touch(const std::string& name) {
        // Creates the container at the Alchemist's position and names it through string 0. Its
        // reference number and name then go into the frame variables, which is all the screen
        // reads to know what is touched.
        FrameObject& container =
            world.create(type::ItemContainer, world.alchemist().x, world.alchemist().y);
        container.alterable_strings->set(0, name);
        FrameObject& variables = *world.game.first(kFrameVariablesType);
        variables.alterables->set(frame_value::kTouchedContainer, container.get_ref().to_number());
        variables.alterable_strings->set(frame_string::kTouchedContainerName, name);
    }

    // Writes a 4x4 PNG, creating its folders. Only the file's existence matters, since the tests
    // check whether a picture loaded, not its pixels.
    void picture(const std::string& relative_path) {
        const std::filesystem::path path = folder.at(relative_path);
        std::filesystem::create_directories(path.parent_path());
        const std::vector<uint8_t> bytes = png_encode::encode(
            png_encode::Rgba(4, 4, png_encode::rgba(200, 100, 50)), png_encode::Form::Rgba8);
        folder.write(relative_path, std::string(bytes.begin(), bytes.end()));
    }

    // Each press is a full tick with the key pressed but not held.
    void open() { press(kKeyD); }
    void press(int key) { world.tick({}, {key}); }
    void press(int key, int times) {
        for (int i = 0; i < times; ++i) {
            press(key);
        }
    }
    void tick() { world.tick(); }
    bool flag(Group group) { return world.game.flag(group); }

    Text& text(int type_id) { return static_cast<Text&>(*world.game.first(type_id)); }
    std::string title() { return text(type::PlayerItems).text; }
    Active& marker() { return static_cast<Active&>(*world.game.first(type::ItemMarker)); }
    std::pair<int, int> marker_at() { return {marker().x, marker().y}; }
    // Finds the caption 24 pixels right of the column's icon x, on the row's y. It returns nullptr
    // when there is none, and caption_text dereferences the result without checking.
    Text* caption(int column_x, int row) {
        for (FrameObject* object : world.game.instances(type::Item)) {
            if (object->x == column_x + 24 && object->y == row_y(row)) {
                return static_cast<Text*>(object);
            }
        }
        return nullptr;
    }
    std::string caption_text(int column_x, int row) { return caption(column_x, row)->text; }
    ActivePicture* icon(int column_x, int row) {
        for (FrameObject* object : world.game.instances(type::ItemImage)) {
            if (object->x == column_x && object->y == row_y(row)) {
                return static_cast<ActivePicture*>(object);
            }
        }
        return nullptr;
    }
    // The equip marker's blend on a row, matched by y only, or -1 if no marker is on that row. The
    // tests read 0 for an equipped item, 200 for an equipable unequipped one, and 255 for an item
    // that cannot be equipped or is stored.
    int equip_coefficient(int row) {
        for (FrameObject* object : world.game.instances(type::Equipped)) {
            if (object->y == row_y(row)) {
                return object->color.get_blend_coefficient();
            }
        }
        return -1;
    }
    double page() { return world.game.values(type::PlayerItemBackground).get(page_value::kPage); }
    std::string refusal() { return text(type::BlockedTransferExplanation).text; }
    // A refusal counts as shown only if its text's first style byte is 1 and its background is
    // visible.
    bool refusal_shown() {
        return text(type::BlockedTransferExplanation).style_byte0 == 1 &&
               world.game.first(type::BlockedTransferBackground)->visible;
    }
    ActivePicture& information() {
        return static_cast<ActivePicture&>(*world.game.first(type::ItemInformation));
    }
    bool layer_shown(int n) { return world.game.frame().layers[n]->visible; }

    // Rows counted from the marker's place: Down n times.
    void down(int rows) { press(keys::kDown, rows); }

    // Declared before folder and used by the constructor together with it.
    AlchemistWorld world;
    TempDir folder;
};

// ---- Opening and closing ------------------------------------------------------------

TEST(InventoryScreen, OpeningPausesPlayAndClosingResumesIt) {
    // Opening with D stops play and turns the inventory group on, while the opened and refresh
    // groups are already off again. It also shows layer 8, stops the Alchemist and walker, hides
    // the speech bubble, and puts the marker on row 0 of the player column. A second D undoes each
    // of these.
    Inventory inv;
    inv.save(carried(2));
    FrameObject& walker = inv.world.create(type::Walker, 400, 200);
    // Set beforehand so the test can see opening clear it.
    inv.text(type::SpeechBubbleText).set_style_flag(1);
    inv.tick();
    inv.open();
    EXPECT_FALSE(inv.flag(group_play_running));
    EXPECT_TRUE(inv.flag(group_inventory));
    EXPECT_FALSE(inv.flag(group_inventory_opened));
    EXPECT_FALSE(inv.flag(group_refresh_slots));
    EXPECT_TRUE(inv.layer_shown(kInventoryLayer));  // the press that opens does not close
    EXPECT_TRUE(inv.world.alchemist().stopped);
    EXPECT_TRUE(static_cast<Active&>(walker).stopped);
    EXPECT_EQ(inv.text(type::SpeechBubbleText).style_byte0, 0);
    EXPECT_FALSE(inv.world.game.first(type::SpeechBubbleBackground)->visible);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(0)));

    inv.open();
    EXPECT_TRUE(inv.flag(group_play_running));
    EXPECT_FALSE(inv.flag(group_inventory));
    EXPECT_FALSE(inv.layer_shown(kInventoryLayer));
    EXPECT_FALSE(inv.world.alchemist().stopped);
    EXPECT_FALSE(static_cast<Active&>(walker).stopped);
}

// The save write later in the tick consumes the request, so the closing
// event is run on its own here.
TEST(InventoryScreen, ClosingRequestsASaveEvenWithNothingMoved) {
    Inventory inv;
    inv.tick();
    inv.open();
    // Sets the inventory-pressed value by hand, as the keyboard read would after a D press.
    inv.world.game.values(kKeyboardVariablesType).set(keyboard_value::kInventoryPressed, 1);
    Frame5& frame = inv.world.game.frame();
    // run_in runs the block with main and then inventory as its enclosing groups, so its events
    // see the flags they would see inside a tick.
    const int chain[] = {group_main, group_inventory};
    frame.groups.run_in(chain, [&] { frame.block_inventory_screen(); });
    EXPECT_TRUE(inv.flag(group_save_pending));
    EXPECT_TRUE(inv.flag(group_play_running));
    EXPECT_FALSE(inv.flag(group_inventory));
}

// ---- Pages and captions ----------------------------------------------------------------

TEST(InventoryScreen, PagesAndTheirCaptions) {
    // A page holds 15 rows. 0 or 15 items make one page, 16 make two, and 31 make three. Down 14
    // times reaches row 14, and one more Down turns the page only if a next page exists. After the
    // refresh tick, page 2 starts with "Item 15" and the marker is back on row 0.
    struct Case {
        int items;
        const char* title;
        // After Down from row 14 and the refresh that follows.
        const char* turned_title;
        const char* first_caption_after_turn;
    };
    const Case cases[] = {
        {0, "PLAYER (Page 1/1)", "PLAYER (Page 1/1)", ""},
        {15, "PLAYER (Page 1/1)", "PLAYER (Page 1/1)", "Item 00"},
        {16, "PLAYER (Page 1/2)", "PLAYER (Page 2/2)", "Item 15"},
        {31, "PLAYER (Page 1/3)", "PLAYER (Page 2/3)", "Item 15"},
    };
    for (const Case& c : cases) {
        Inventory inv;
        inv.save(carried(c.items));
        inv.tick();
        inv.open();
        EXPECT_EQ(inv.title(), c.title) << c.items;
        for (int row = 0; row < 15; ++row) {
            EXPECT_EQ(inv.caption_text(kPlayerX, row), row < c.items ? numbered_item(row) : "")
                << c.items << " row " << row;
            // All 255, because Items.ini is empty, so none of the numbered items can be equipped.
            EXPECT_EQ(inv.equip_coefficient(row), 255) << c.items;
        }
        inv.down(14);
        EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(14))) << c.items;
        inv.down(1);
        // The tick whose refresh lists the new page and its title.
        inv.tick();
        EXPECT_EQ(inv.title(), c.turned_title) << c.items;
        EXPECT_EQ(inv.caption_text(kPlayerX, 0), c.first_caption_after_turn) << c.items;
        const bool turned = std::string(c.turned_title) != c.title;
        EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(turned ? 0 : 14))) << c.items;
        if (c.items == 16) {
            EXPECT_EQ(inv.caption_text(kPlayerX, 1), "") << "page 2 holds one item";
        }
    }
}

// 20 items make page 1 hold Items 15 to 19. Up from its row 0 turns back to page 0 with the marker
// on row 14, which shows "Item 14". Fourteen Ups then reach row 0, and one more Up stays on page
// 0.
TEST(InventoryScreen, UpFromTheFirstRowTurnsBackAndStopsAtTheFirstPage) {
    Inventory inv;
    inv.save(carried(20));
    inv.tick();
    inv.open();
    inv.down(15);
    inv.tick();
    // page() counts from 0, while the title counts from 1.
    ASSERT_EQ(inv.page(), 1);
    inv.press(keys::kUp);
    inv.tick();
    EXPECT_EQ(inv.page(), 0);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(14)));
    EXPECT_EQ(inv.caption_text(kPlayerX, 14), "Item 14");
    inv.press(keys::kUp, 14);
    inv.press(keys::kUp);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(0)));
    EXPECT_EQ(inv.page(), 0);
}

// With 16 items, page 2 holds only Item 15. Giving it empties that page, so the screen falls back
// to page 0 ("Page 1/1") with the marker on row 14. The item appears in container row 0 and is
// saved as Stored in Chest.
TEST(InventoryScreen, GivingAwayTheOnlyItemOfTheLastPageReturnsToThePageBefore) {
    Inventory inv;
    inv.save(carried(16) + "[Chest]\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    inv.down(15);
    inv.tick();
    ASSERT_EQ(inv.caption_text(kPlayerX, 0), "Item 15");
    inv.press(kKeyS);
    inv.tick();
    EXPECT_EQ(inv.title(), "PLAYER (Page 1/1)");
    EXPECT_EQ(inv.page(), 0);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(14)));
    EXPECT_EQ(inv.caption_text(kContainerX, 0), "Item 15");
    EXPECT_EQ(inv.savegame().get_group_string("Chest", "Item 15", ""), "Stored");
}

// ---- The container column and the marker ---------------------------------------------

// The marker starts on row 9 of the player column (y 311) and steps Right;
// then Down ten times in whichever column it is in.
TEST(InventoryScreen, TheContainerColumnHasItsCapacityHeldToWholeSlots) {
    // The marker goes Down 9 to row 9 and then Right. With fewer container slots it lands on the
    // last one (4 slots gives row 3); with no slots it stays in the player column. The capacity is
    // cut to a whole number and held to 0..15: 4.7 gives 4, 0.5 gives 0, -3 gives 0, 40 gives 15,
    // and a missing value gives 15.
    struct Case {
        const char* containers;  // "" opens no container
        int slots;
        std::pair<int, int> after_right;
        std::pair<int, int> after_downs;
    };
    const Case cases[] = {
        {"[Chest]\nMaximum Items=4\n", 4, {kContainerX, row_y(3)}, {kContainerX, row_y(3)}},
        {"[Chest]\n", 15, {kContainerX, row_y(9)}, {kContainerX, row_y(14)}},
        {"", 0, {kPlayerX, row_y(9)}, {kPlayerX, row_y(14)}},
        // Fractional, negative, zero and too large values.
        {"[Chest]\nMaximum Items=4.7\n", 4, {kContainerX, row_y(3)}, {kContainerX, row_y(3)}},
        {"[Chest]\nMaximum Items=0\n", 0, {kPlayerX, row_y(9)}, {kPlayerX, row_y(14)}},
        {"[Chest]\nMaximum Items=-3\n", 0, {kPlayerX, row_y(9)}, {kPlayerX, row_y(14)}},
        {"[Chest]\nMaximum Items=40\n", 15, {kContainerX, row_y(9)}, {kContainerX, row_y(14)}},
        {"[Chest]\nMaximum Items=0.5\n", 0, {kPlayerX, row_y(9)}, {kPlayerX, row_y(14)}},
    };
    for (const Case& c : cases) {
        Inventory inv;
        // Five stored items A to E, while the slots may be fewer. Only min(slots, 5) captions are
        // shown.
        inv.save(carried(15) + "[Chest]\nA=Stored\nB=Stored\nC=Stored\nD=Stored\nE=Stored\n");
        // An empty case skips both the Containers.ini text and the touch, so no container is open.
        if (*c.containers != '\0') {
            inv.containers(c.containers);
            inv.touch("Chest");
        }
        inv.tick();
        inv.open();
        const bool open = *c.containers != '\0';
        EXPECT_EQ(inv.world.game.first(type::ContainerItemBackground)->visible, open)
            << c.containers;
        EXPECT_EQ(inv.text(type::ContainerItems).text, open ? "Chest" : "") << c.containers;
        for (int row = 0; row < 15; ++row) {
            EXPECT_EQ(inv.icon(kContainerX, row)->visible, row < c.slots)
                << c.containers << " row " << row;
            const std::string stored = row < std::min(c.slots, 5) ? std::string(1, 'A' + row) : "";
            EXPECT_EQ(inv.caption_text(kContainerX, row), stored) << c.containers << " row " << row;
        }
        inv.down(9);
        inv.press(keys::kRight);
        EXPECT_EQ(inv.marker_at(), c.after_right) << c.containers;
        inv.down(10);
        EXPECT_EQ(inv.marker_at(), c.after_downs) << c.containers;
        // A stored file that holds more items than the slots keeps them.
        EXPECT_EQ(inv.savegame().get_group_item_count("Chest"), 5) << c.containers;
    }
}

// Left from the player column and Up from row 0 in either column leave the marker where it was.
// Two Rights stop at the container column.
TEST(InventoryScreen, StepsOutOfTheColumnsAreTakenBack) {
    Inventory inv;
    inv.save(carried(3) + "[Chest]\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    inv.press(keys::kLeft);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(0)));
    inv.press(keys::kUp);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kPlayerX, row_y(0)));
    inv.press(keys::kRight);
    inv.press(keys::kRight);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kContainerX, row_y(0)));
    inv.press(keys::kUp);
    EXPECT_EQ(inv.marker_at(), std::make_pair(kContainerX, row_y(0)));
}

// ---- Transfers ---------------------------------------------------------------------------

// The save holds Player: Amber, Salt (Keep), Gold; the marker is on the player
// row or container row named, and S is pressed.
TEST(InventoryTransfer, RefusalsInTheirOrder) {
    // Player rows follow the save: Amber row 0, Gold row 1, Salt row 2. With Maximum Items 1 and
    // Iron already stored, Salt is refused as full before Keep is checked, and Keep is checked
    // before the receive list. "Gold, Amber" makes " Amber" a different name, so Amber is refused.
    // A missing break text leaves "[Chest] ". Taking from two items with a minimum of 2 is
    // refused, while three items, or one already below the minimum, are allowed.
    struct Case {
        const char* name;
        const char* chest;   // Containers.ini group "Chest"
        const char* stored;  // save group "Chest"
        int column_x;
        int row;
        const char* message;  // "" when the move is made
    };
    const Case cases[] = {
        {"full beats keep", "Maximum Items=1\n", "Iron=Stored\n", kPlayerX, 2,
         "Target inventory is full!"},
        {"keep", "", "", kPlayerX, 2, "You should keep this item to yourself!"},
        {"keep beats the list", "Can Only Receive=Gold\n", "", kPlayerX, 2,
         "You should keep this item to yourself!"},
        {"not on the receive list", "Can Only Receive=Gold,Iron\nBreak Can Only Receive=Metal!\n",
         "", kPlayerX, 0, "[Chest] Metal!"},
        {"on the receive list", "Can Only Receive=Iron,Gold\n", "", kPlayerX, 1, ""},
        {"an empty list refuses everything", "Can Only Receive=\nBreak Can Only Receive=No.\n", "",
         kPlayerX, 1, "[Chest] No."},
        {"a name with a blank before it is another name", "Can Only Receive=Gold, Amber\n", "",
         kPlayerX, 0, "[Chest] "},
        {"a missing break text", "Can Only Give=Iron\n", "Lead=Stored\nTin=Stored\n", kContainerX,
         0, "[Chest] "},
        {"on the give list", "Can Only Give=Lead\n", "Lead=Stored\n", kContainerX, 0, ""},
        {"minimum items", "Minimum Items=2\nBreak Minimum Items=Leave two.\n",
         "Lead=Stored\nTin=Stored\n", kContainerX, 0, "[Chest] Leave two."},
        {"more than the minimum", "Minimum Items=2\n", "Lead=Stored\nTin=Stored\nZinc=Stored\n",
         kContainerX, 0, ""},
        {"fewer than the minimum", "Minimum Items=2\n", "Lead=Stored\n", kContainerX, 0, ""},
        // A second item of one name would overwrite the first.
        {"the container holds one already", "", "Amber=Stored\n", kPlayerX, 0,
         "Target inventory already holds this item!"},
        {"the player holds one already", "", "Gold=Stored\n", kContainerX, 0,
         "Target inventory already holds this item!"},
    };
    for (const Case& c : cases) {
        Inventory inv;
        inv.items("[Salt]\nKeep=1\n");
        inv.containers(std::string("[Chest]\n") + c.chest);
        inv.save(std::string("[Chest]\n") + c.stored +
                 "[Player]\nAmber=Unequipped\nGold=Unequipped\nSalt=Unequipped\n");
        inv.touch("Chest");
        inv.tick();
        inv.open();
        // Down moves the marker to the case's row; Right then moves it to the container column on
        // that same row.
        inv.down(c.row);
        if (c.column_x == kContainerX) {
            inv.press(keys::kRight);
        }
        const std::string item = inv.caption_text(c.column_x, c.row);
        // Snapshot taken so a refusal can be shown to leave the save untouched.
        const std::string before = inv.savegame().to_string();
        inv.press(kKeyS);
        const bool refused = *c.message != '\0';
        // Animation 2 follows a refusal and 1 a move. Direction 0 marks the player column and 16
        // the container column.
        EXPECT_EQ(inv.marker().get_animation(), refused ? 2 : 1) << c.name;
        EXPECT_EQ(inv.marker().get_direction(), c.column_x == kPlayerX ? 0 : 16) << c.name;
        EXPECT_EQ(inv.refusal_shown(), refused) << c.name;
        if (refused) {
            EXPECT_EQ(inv.refusal(), c.message) << c.name;
            EXPECT_EQ(inv.savegame().to_string(), before) << c.name;
        } else if (c.column_x == kPlayerX) {
            EXPECT_EQ(inv.savegame().get_group_string("Chest", item, ""), "Stored") << c.name;
            EXPECT_FALSE(inv.savegame().has_group_item("Player", item)) << c.name;
        } else {
            EXPECT_EQ(inv.savegame().get_group_string("Player", item, ""), "Unequipped") << c.name;
            EXPECT_FALSE(inv.savegame().has_group_item("Chest", item)) << c.name;
        }
    }
}

// Salt carries Keep, so giving it is refused. The refusal lasts through a whole tick and
// disappears with the next marker move.
TEST(InventoryTransfer, TheRefusalStaysUntilTheMarkerMoves) {
    Inventory inv;
    inv.items("[Salt]\nKeep=1\n");
    inv.save("[Player]\nSalt=Unequipped\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    inv.press(kKeyS);
    inv.tick();
    EXPECT_TRUE(inv.refusal_shown());
    inv.press(keys::kDown);
    EXPECT_FALSE(inv.refusal_shown());
}

// With no container touched, S changes nothing: the marker keeps animation 0, no item is marked,
// and no refusal is shown.
TEST(InventoryTransfer, WithoutAContainerNothingMovesAndNothingIsRefused) {
    Inventory inv;
    inv.save("[Player]\nAmber=Unequipped\n");
    inv.tick();
    inv.open();
    const std::string before = inv.savegame().to_string();
    inv.press(kKeyS);
    EXPECT_EQ(inv.marker().get_animation(), 0);
    EXPECT_EQ(inv.marker().alterable_strings->get(marker_string::kMarkedItem), "");
    EXPECT_FALSE(inv.refusal_shown());
    EXPECT_EQ(inv.savegame().to_string(), before);
}

// The equipped Lantern first shows 0. Once given, it is Stored and its container row shows 255.
// Taken back, it returns as Unequipped and shows 200 after the refresh.
TEST(InventoryTransfer, AGivenEquippedItemIsStoredAndComesBackUnequipped) {
    Inventory inv;
    inv.items("[Lantern]\nEquipable=1\n");
    inv.save("[Player]\nLantern=Equipped\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    EXPECT_EQ(inv.equip_coefficient(0), 0);
    inv.press(kKeyS);
    EXPECT_EQ(inv.savegame().get_group_string("Chest", "Lantern", ""), "Stored");
    EXPECT_FALSE(inv.savegame().has_group_item("Player", "Lantern"));
    inv.press(keys::kRight);
    EXPECT_EQ(inv.caption_text(kContainerX, 0), "Lantern");
    EXPECT_EQ(inv.equip_coefficient(0), 255);
    inv.press(kKeyS);
    EXPECT_EQ(inv.savegame().get_group_string("Player", "Lantern", ""), "Unequipped");
    inv.tick();
    EXPECT_EQ(inv.equip_coefficient(0), 200);
}

// The marker stays on row 0. After Amber is given, Gold moves up to row 0, so the second press in
// the next tick gives Gold, and Iron stays with the player.
TEST(InventoryTransfer, PressesInTwoTicksMoveTwoItems) {
    Inventory inv;
    inv.save("[Player]\nAmber=Unequipped\nGold=Unequipped\nIron=Unequipped\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    inv.press(kKeyS);
    inv.press(kKeyS);
    EXPECT_EQ(inv.savegame().get_group_item_count("Chest"), 2);
    EXPECT_TRUE(inv.savegame().has_group_item("Chest", "Amber"));
    EXPECT_TRUE(inv.savegame().has_group_item("Chest", "Gold"));
    EXPECT_TRUE(inv.savegame().has_group_item("Player", "Iron"));
}

// ---- Equipping ---------------------------------------------------------------------------

TEST(InventoryEquip, ATogglesTheMarkedRowOnly) {
    // Amber cannot be equipped (255), while Lantern on row 1 can (200). A on row 1 toggles Lantern
    // between Equipped and Unequipped, and the refresh tick shows 0 and then 200.
    Inventory inv;
    inv.items("[Lantern]\nEquipable=1\n[Torch]\nEquipable=1\n");
    inv.save(
        "[Player]\nAmber=Unequipped\nLantern=Unequipped\n[Chest]\nBell=Stored\nTorch=Stored\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    EXPECT_EQ(inv.equip_coefficient(0), 255);
    EXPECT_EQ(inv.equip_coefficient(1), 200);

    inv.down(1);
    inv.press(kKeyA);
    EXPECT_EQ(inv.savegame().get_group_string("Player", "Lantern", ""), "Equipped");
    inv.tick();
    EXPECT_EQ(inv.equip_coefficient(1), 0);
    inv.press(kKeyA);
    EXPECT_EQ(inv.savegame().get_group_string("Player", "Lantern", ""), "Unequipped");
    inv.tick();
    EXPECT_EQ(inv.equip_coefficient(1), 200);

    // A on a row that cannot be equipped, beside one that can; on an empty
    // row; on an equipable stored item beside the equipable row of the player.
    const std::string before = inv.savegame().to_string();
    // Up to Amber, which cannot be equipped. A must change nothing.
    inv.press(keys::kUp);
    inv.press(kKeyA);
    // Row 2 is empty because the player carries only two items.
    inv.down(2);
    inv.press(kKeyA);
    inv.press(keys::kUp);
    // Torch on container row 1 can be equipped, but A in the container column must not write it
    // into Player.
    inv.press(keys::kRight);
    ASSERT_EQ(inv.caption_text(kContainerX, 1), "Torch");
    ASSERT_EQ(inv.marker_at(), std::make_pair(kContainerX, row_y(1)));
    inv.press(kKeyA);
    EXPECT_EQ(inv.savegame().to_string(), before);
    EXPECT_EQ(inv.equip_coefficient(0), 255);
    EXPECT_EQ(inv.equip_coefficient(1), 200);
}

// S and A pressed in one tick: the give runs first, and the equip event,
// which still sees the row as the last refresh drew it, must not write the
// given item back into "Player". A refused give leaves the item carried, so
// A equips it as usual.
TEST(InventoryEquip, SAndAInOneTickMoveTheItemOnce) {
    // S and A arrive in one tick. When equipped or unequipped boots are given, they are Stored in
    // Chest and gone from Player. When Keep blocks the give, A equips the boots instead.
    struct Case {
        const char* carried;  // Spring Boots' value in "Player"
        const char* items;
        const char* chest;   // its value in the Chest afterwards, "" for none
        const char* player;  // its value in "Player" afterwards, "" for none
    } cases[] = {
        {"Unequipped", "[Spring Boots]\nEquipable=1\n", "Stored", ""},
        {"Equipped", "[Spring Boots]\nEquipable=1\n", "Stored", ""},
        {"Unequipped", "[Spring Boots]\nEquipable=1\nKeep=1\n", "", "Equipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.carried) + " " + c.items);
        Inventory inv;
        inv.items(c.items);
        inv.save(std::string("[Player]\nSpring Boots=") + c.carried + "\n");
        inv.touch("Chest");
        inv.tick();
        inv.open();
        ASSERT_EQ(inv.caption_text(kPlayerX, 0), "Spring Boots");
        // Both keys are pressed in the same tick, so both events see one state of the screen.
        inv.world.tick({}, {kKeyS, kKeyA});  // the chord's tick
        EXPECT_EQ(inv.savegame().get_group_string("Chest", "Spring Boots", ""), c.chest);
        EXPECT_EQ(inv.savegame().get_group_string("Player", "Spring Boots", ""), c.player);
        inv.tick();  // the refresh shows it in one column only
        const bool given = std::string(c.chest) == "Stored";
        // After the refresh the item is in exactly one column.
        EXPECT_EQ(inv.caption_text(kPlayerX, 0), given ? "" : "Spring Boots");
        EXPECT_EQ(inv.caption_text(kContainerX, 0), given ? "Spring Boots" : "");
    }
}

TEST(InventoryEquip, EquippingWorksWithoutAContainer) {
    Inventory inv;
    inv.items("[Lantern]\nEquipable=1\n");
    inv.save("[Player]\nLantern=Unequipped\n");
    inv.tick();
    inv.open();
    inv.press(kKeyA);
    EXPECT_EQ(inv.savegame().get_group_string("Player", "Lantern", ""), "Equipped");
}

// ---- Pictures and the encyclopedia page ----------------------------------------------------

TEST(InventoryPictures, IconsLoadAndAMissingOneIsLookedUpOncePerVisit) {
    // Rows sort as "../Secret" (row 0, since '.' sorts before letters), Amber, then Ghost. Amber's
    // icon loads from the world folder. Ghost has no file, so its picture stays null, and its path
    // is printed once even after a second refresh. "../Secret" is refused as outside the world
    // folder, also only once.
    Inventory inv;
    inv.picture("Item Icons/Amber.png");
    inv.save("[Player]\nAmber=Unequipped\nGhost=Unequipped\n../Secret=Unequipped\n");
    inv.tick();
    const std::string printed = capture_stdout([&] {
        inv.open();
        inv.press(keys::kDown, 4);  // no refresh
        // Forces a second refresh. The counts of 1 below show that neither lookup runs again
        // within the visit.
        inv.world.game.frame().request_slot_refresh();
        inv.tick();
    });
    ASSERT_NE(inv.icon(kPlayerX, 1)->own_picture, nullptr);
    EXPECT_EQ(inv.icon(kPlayerX, 1)->file_name, inv.folder.path() + "/Item Icons/Amber.png");
    EXPECT_EQ(inv.caption_text(kPlayerX, 2), "Ghost");
    EXPECT_EQ(inv.icon(kPlayerX, 2)->own_picture, nullptr);
    // Counts every occurrence of line in the printed output, resuming one character after each
    // match.
    const auto count = [&](const std::string& line) {
        std::size_t n = 0;
        for (std::size_t at = printed.find(line); at != std::string::npos;
             at = printed.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(inv.folder.path() + "/Item Icons/Ghost.png"), 1u) << printed;
    EXPECT_EQ(count("Refused path outside the world folder: Item Icons/../Secret.png\n"), 1u)
        << printed;
    EXPECT_EQ(inv.icon(kPlayerX, 0)->own_picture, nullptr);  // the refused one
}

// The opening tick shows Amber's page, its distortion picture and its Info text in the box. Gold
// has an empty Info, so the box shows no text, no picture, and a hidden distortion. Iron has no
// group, so the box is hidden and the text's first style byte drops to 0.
TEST(Encyclopedia, TheOpeningTickShowsTheFirstItem) {
    Inventory inv;
    inv.picture("Encyclopedia/Amber.png");
    inv.picture("Encyclopedia/Amber Distortion.png");
    inv.items("[Amber]\nInfo=Warm to the touch.\n[Gold]\nInfo=\n");
    inv.save("[Player]\nAmber=Unequipped\nGold=Unequipped\nIron=Unequipped\n");
    inv.tick();
    inv.open();
    ActivePicture& page = inv.information();
    FrameObject& distortion = *inv.world.game.first(type::ItemInformationDistortion);
    FrameObject& box = *inv.world.game.first(type::UsageInfoBackground);
    Text& usage = inv.text(type::ItemUsageInfo);
    EXPECT_EQ(page.alterable_strings->get(information_string::kShownItem), "Amber");
    ASSERT_NE(page.own_picture, nullptr);
    EXPECT_EQ(page.file_name, inv.folder.path() + "/Encyclopedia/Amber.png");
    EXPECT_TRUE(distortion.visible);
    EXPECT_EQ(static_cast<ActivePicture&>(distortion).file_name,
              inv.folder.path() + "/Encyclopedia/Amber Distortion.png");
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(usage.text, "Warm to the touch.");
    EXPECT_EQ(usage.style_byte0, 1);

    // An empty Info shows the box with no text; none hides it.
    inv.down(1);
    EXPECT_EQ(page.alterable_strings->get(information_string::kShownItem), "Gold");
    EXPECT_EQ(page.own_picture, nullptr);
    EXPECT_FALSE(distortion.visible);
    EXPECT_TRUE(box.visible);
    EXPECT_EQ(usage.text, "");
    EXPECT_EQ(usage.style_byte0, 1);
    inv.down(1);
    EXPECT_FALSE(box.visible);
    EXPECT_EQ(usage.style_byte0, 0);
}

// Amber is both carried and stored. After the page's image is freed, Right to the stored Amber
// leaves it null, because the same item is not shown again. Down to Gold and Up back to Amber
// rebuild the page and load the picture.
TEST(Encyclopedia, TheSameItemInTheOtherColumnIsNotShownAgain) {
    Inventory inv;
    inv.picture("Encyclopedia/Amber.png");
    inv.save("[Player]\nAmber=Unequipped\n[Chest]\nAmber=Stored\nGold=Stored\n");
    inv.touch("Chest");
    inv.tick();
    inv.open();
    ASSERT_NE(inv.information().own_picture, nullptr);
    inv.information().free_image();  // a page built again would load it anew
    inv.press(keys::kRight);
    EXPECT_EQ(inv.information().own_picture, nullptr);
    inv.press(keys::kDown);
    EXPECT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "Gold");
    inv.press(keys::kUp);
    EXPECT_NE(inv.information().own_picture, nullptr);
}

// Down from row 14 turns the page: until the refresh lists the new page, the
// caption under the marker is still the old page's first.
TEST(Encyclopedia, APageWaitsForThePendingRefresh) {
    // Down from row 14 turns the page, but until the next tick's refresh the row still names "Item
    // 14". The shown item changes to "Item 15" only after the refresh.
    Inventory inv;
    inv.save(carried(16));
    inv.tick();
    inv.open();
    inv.down(14);
    ASSERT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "Item 14");
    inv.down(1);
    EXPECT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "Item 14");
    inv.tick();
    EXPECT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "Item 15");
}

// An empty row of the container column names no item: its page and icon are
// cleared without looking for "Encyclopedia/.png" or "Item Icons/.png".
TEST(Encyclopedia, AnEmptyContainerRowClearsThePageWithoutALookUp) {
    // Container row 1 is empty, so the page is cleared. Taking Gold with S empties row 0, and its
    // icon goes too. No printed path may end in "/.png", which shows no lookup is made for an
    // empty name.
    Inventory inv;
    inv.picture("Encyclopedia/Amber.png");
    inv.picture("Item Icons/Gold.png");
    inv.save("[Player]\nAmber=Unequipped\n[Chest]\nGold=Stored\n");
    inv.touch("Chest");
    inv.tick();
    const std::string printed = capture_stdout([&] {
        inv.open();
        ASSERT_NE(inv.information().own_picture, nullptr);
        ASSERT_NE(inv.icon(kContainerX, 0)->own_picture, nullptr);
        inv.press(keys::kRight);
        inv.press(keys::kDown);
        EXPECT_EQ(inv.caption_text(kContainerX, 1), "");
        EXPECT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "");
        EXPECT_EQ(inv.information().own_picture, nullptr);
        // Taking the only stored item empties row 0: its icon goes with it.
        inv.press(keys::kUp);
        inv.press('S');
        inv.tick();
        EXPECT_EQ(inv.caption_text(kContainerX, 0), "");
        EXPECT_EQ(inv.icon(kContainerX, 0)->own_picture, nullptr);
    });
    EXPECT_EQ(printed.find("/.png"), std::string::npos) << printed;
}

// With an empty Player group, nothing is shown, the encyclopedia group stays off, and the usage
// box stays hidden.
TEST(Encyclopedia, WithNoItemCarriedThePageStaysEmpty) {
    Inventory inv;
    inv.save("[Player]\n");
    inv.tick();
    inv.open();
    EXPECT_EQ(inv.information().alterable_strings->get(information_string::kShownItem), "");
    EXPECT_FALSE(inv.world.game.flag(group_encyclopedia));
    EXPECT_FALSE(inv.world.game.first(type::UsageInfoBackground)->visible);
}

}  // namespace
