// The main menu's start-up, cursors, fade-in, pages, same-tick keys and menu
// sounds, run tick by tick on the fake window (see menu_harness.h).
#include "frames/frame4.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/image_table.h"
#include "menu_harness.h"
#include "objects/menu_types.h"
#include "runtime/layer.h"

namespace {

using namespace menu_harness;

// Short local names for the harness's key codes, used in the key lists passed to tap and tick
// below.
constexpr int kLeft = keys::kLeft;
constexpr int kRight = keys::kRight;
constexpr int kEnter = keys::kEnter;
constexpr int kEscape = keys::kEscape;

// One placed object or backdrop, reduced to its type id and position; the defaulted == lets a
// whole vector be compared in one EXPECT_EQ, so a failure prints both full lists.
struct Placed {
    int type;
    int x, y;
    bool operator==(const Placed&) const = default;
};

// Builds the Placed entries in the order the list holds them, so the comparisons check order as
// well as positions; the two INI types are left out because the harness adds them on each visit.
std::vector<Placed> placed(const ObjectList& list) {
    std::vector<Placed> out;
    for (const FrameObject* object : list) {
        // The start frames' INI objects are checked by their own frame.
        if (object->id != type::GameIni && object->id != type::SettingsIni) {
            out.push_back({object->id, object->x, object->y});
        }
    }
    return out;
}

// start_menu has already run the first tick, so every value checked here is the state after one
// tick, not the bare construction.
TEST_F(MenuTest, StartUpPlacesBackdropsAndObjectsInOrderAndArmsTheFlags) {
    start_menu();
    Frame4& frame = menu();
    // The menu has a single layer; both its backdrops and its instances are read from layers[0].
    ASSERT_EQ(frame.layers.size(), 1u);
    std::vector<Placed> backdrops;
    for (const auto& backdrop : frame.layers[0]->backdrops) {
        backdrops.push_back({backdrop->id, backdrop->x, backdrop->y});
    }
    // Listed in placement order; ids 22 and 40 appear more than once at different positions, and
    // each copy must be present in its own place.
    const std::vector<Placed> expected_backdrops = {
        {24, 0, 124},    {25, 0, 636},    {31, 0, 1148},   {33, 69, 234},   {34, 184, 234},
        {35, 281, 234},  {36, 375, 234},  {37, 482, 219},  {38, 577, 234},  {39, 688, 234},
        {40, 533, 746},  {40, 484, 1258}, {22, 200, 525},  {22, 200, 13},   {22, 200, 1037},
        {22, 200, 1549}, {51, 0, 1746},   {52, 0, 2258},   {22, 200, 2061}, {22, 200, 2573},
        {53, 308, 1992}, {53, 308, 2504}, {53, 308, 3016}, {54, 0, 2770}};
    EXPECT_EQ(backdrops, expected_backdrops);

    // After the first tick: the fader was moved to (0, 0) and to the front.
    const std::vector<Placed> expected_objects = {
        {15, 36, -120},  {16, 36, -84},   {17, 36, -48},   {18, 0, -156},   {19, 0, -120},
        {20, 0, -84},    {21, 0, -48},    {23, 199, 161},  {26, 248, 673},  {32, 299, 1185},
        {30, 36, -192},  {41, 400, 825},  {47, 400, 1337}, {42, 300, 1264}, {43, 401, 1263},
        {44, 248, 751},  {45, 349, 751},  {46, 450, 751},  {28, 248, 751},  {27, 72, -120},
        {48, 562, 1895}, {49, 440, 2391}, {50, 509, 2410}, {55, 400, 2885}, {56, 299, 2921},
        {29, 0, 0}};
    // 26 entries here; with the two INI objects left out by placed() this agrees with the 28
    // instances counted below.
    EXPECT_EQ(placed(frame.layers[0]->instances), expected_objects);

    Active& fader = object(type::ScreenFader);
    EXPECT_EQ(fader.x_scale, 25.0);
    EXPECT_EQ(fader.y_scale, 16.0);
    // Counts every instance of the frame, the two INI objects included: 26 + 2 = 28.
    EXPECT_EQ(frame.instances.size(), 28u);

    // The flags are gathered in a fixed order so they can be compared element by element with the
    // array below; both arrays must keep the same order and length.
    const uint8_t groups[] = {frame.menu_group,
                              frame.sound_request_group,
                              frame.main_page_group,
                              frame.start_game_group,
                              frame.slot_page_group,
                              frame.options_page_group,
                              frame.start_group,
                              frame.info_pages_group,
                              frame.erase_page_group,
                              frame.slot_page_activation,
                              frame.erase_page_activation,
                              frame.options_page_activation,
                              frame.info_pages_activation,
                              frame.load_world_once,
                              frame.load_levels_once,
                              frame.load_data_once};
    // The menu group, the main page, the four page activations and the three load-once flags start
    // armed; the sound request, the pages other than the main one and the game start start off.
    const uint8_t expected[] = {1, 0, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1};
    // std::equal reads as many elements of expected as groups holds, so a flag added to one array
    // must be added to the other.
    EXPECT_TRUE(std::equal(std::begin(groups), std::end(groups), std::begin(expected)));
    EXPECT_EQ(frame.main_page_activation, 0);  // its event ran in the first tick
    // The world folder comes from the "Default World" entry the harness puts in the shared "Game"
    // data, prefixed with "./".
    EXPECT_EQ(manager->strings->get(global_string::kWorldFolder), "./World A");
    // The save folder is the settings folder followed by the world's author and title, "Ash -
    // Ember", read from World A's World.ini.
    EXPECT_EQ(manager->strings->get(global_string::kSaveFolder), kSaveFolder);
}

TEST_F(MenuTest, ASecondVisitDecodesNothingAndRebuildsTheSamePage) {
    start_menu();
    EXPECT_TRUE(is_frame_preloaded("Main Menu"));
    // The picture's pixel pointer and the archive read count are kept so the second visit can be
    // checked: an unchanged pointer and count mean nothing was decoded again.
    Image* blob_picture = get_table_image(423);
    ASSERT_NE(blob_picture->pixels, nullptr);
    const uint32_t* pixels = blob_picture->pixels;
    const int reads = get_sprite_archive_read_count();

    // Four Rights from the start item 1 reach item 5; Enter on it switches to frame 7.
    for (int i = 0; i < 4; ++i) {
        tick({kRight});  // to Credits
    }
    tap({kEnter});
    ASSERT_EQ(manager->frame, &manager->get_frame(7));
    // Reaching frame 7 from the menu leaves the ending-seen value at 0.
    EXPECT_EQ(manager->values->get(global_value::kEndingSeen), 0);
    start_menu();
    EXPECT_EQ(get_sprite_archive_read_count(), reads);
    EXPECT_EQ(blob_picture->pixels, pixels);
    // The second visit rebuilds the first visit's state: cursor at x 199 on item 1, no scroll, and
    // the fader one tick into its fade-in.
    EXPECT_EQ(object(type::MainMenuSelector).x, 199);
    EXPECT_EQ(value(type::MainMenuSelector, cursor_value::kItem), 1);
    EXPECT_EQ(menu().scroll_y, 0);
    EXPECT_EQ(object(type::ScreenFader).color.a, 251);
}

// The x positions step by 100, 100, 101, 100, 100 going right, and coming back they end at 198
// rather than the starting 199, which shows the cursor position adding up fractional steps that x
// then rounds.
TEST_F(MenuTest, CursorStepsAddUpInDoublePrecision) {
    start_menu();
    std::vector<int> xs;
    for (int key :
         {kRight, kRight, kRight, kRight, kRight, kRight, kLeft, kLeft, kLeft, kLeft, kLeft}) {
        tap({key});
        xs.push_back(object(type::MainMenuSelector).x);
    }
    // The sixth Right is on Exit, the last item: nothing moves.
    EXPECT_EQ(xs, (std::vector<int>{299, 399, 500, 600, 700, 700, 600, 500, 399, 299, 198}));
    // Eleven taps give ten sounds: the sixth Right, already on Exit, plays nothing.
    EXPECT_EQ(plays.size(), 10u);

    // One more Left from 198 reaches item 0 at x 98; a further Left neither moves nor plays a
    // sound, so the count rises only to 11.
    tap({kLeft});
    EXPECT_EQ(object(type::MainMenuSelector).x, 98);
    tap({kLeft});  // already on the first item
    EXPECT_EQ(object(type::MainMenuSelector).x, 98);
    EXPECT_EQ(value(type::MainMenuSelector, cursor_value::kItem), 0);
    EXPECT_EQ(plays.size(), 11u);
}

TEST_F(MenuTest, SlotAndOptionsCursorsStepFromTheirHome) {
    // main_item is the main-page item that opens the page (1 slots, 3 options), scroll_y the
    // page's offset, and xs the cursor's x after each Right; the repeated last entry shows the
    // cursor stopping on its last item.
    struct Case {
        int main_item;
        int cursor;
        int scroll_y;
        std::vector<int> xs;
    } cases[] = {{1, type::SlotMenuSelector, 512, {348, 448, 549, 549}},
                 {3, type::OptionsMenuSelector, 1024, {399, 499, 499}}};
    for (const Case& c : cases) {
        start_menu();
        // The main cursor starts on item 1, so main_item - 1 Rights reach the item.
        for (int i = 1; i < c.main_item; ++i) {
            tap({kRight});
        }
        tap({kEnter});
        EXPECT_EQ(menu().scroll_y, c.scroll_y);
        std::vector<int> xs;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            tap({kRight});
            xs.push_back(object(c.cursor).x);
        }
        EXPECT_EQ(xs, c.xs) << c.main_item;
        tap({kEscape});
        tick();  // the main page shows from the next tick
        EXPECT_EQ(menu().scroll_y, 0);
        EXPECT_TRUE(menu().main_page_group);
        EXPECT_FALSE(menu().quit);
        // The main cursor keeps the item that opened the page, so Enter reopens the same page.
        EXPECT_EQ(value(type::MainMenuSelector, cursor_value::kItem), c.main_item);
        // Back on the page, the cursor goes home again.
        tap({kEnter});
        // Reopening the page puts its cursor back at its home x although it was left further
        // right: 248 for the slots, 299 for the options.
        EXPECT_EQ(object(c.cursor).x, c.cursor == type::SlotMenuSelector ? 248 : 299);
    }
}

TEST_F(MenuTest, FadeInUncoversThePageIn64TicksAndTheFaderStaysOnScreen) {
    start_menu();
    Active& fader = object(type::ScreenFader);
    EXPECT_EQ(fader.color.a, 251);
    // t numbers the ticks from 2 because start_menu ran tick 1; the alpha falls by 4 per tick from
    // 255, giving 251 after tick 1 and 255 - 4 * 63 = 3 after tick 63, then 255 - 256 clamps to 0
    // at tick 64 and stays there.
    for (int t = 2; t <= 63; ++t) {
        tick();
    }
    EXPECT_EQ(fader.color.a, 3);
    tick();
    EXPECT_EQ(fader.color.a, 0);
    tick();
    EXPECT_EQ(fader.color.a, 0);

    // The fader is screen-fixed: it follows the display to every page.
    tap({kEnter});
    // Enter on item 1 opens the slot page at scroll 512, and the fader's y equals the scroll, 512.
    EXPECT_EQ(menu().scroll_y, 512);
    EXPECT_EQ(fader.y, 512);
    tap({kEscape});
    tick();
    EXPECT_EQ(fader.y, 0);
}

TEST_F(MenuTest, SelectOpensEachPageAndEscapeOrBackReturns) {
    struct Case {
        int item;
        // A pointer to member lets one loop check each page's own flag.
        uint8_t Frame4::*group;
        int scroll_y;
        int back_taps;  // Right presses to the page's Back item
    } cases[] = {{1, &Frame4::slot_page_group, 512, 3},
                 {2, &Frame4::erase_page_group, 512, 3},
                 {3, &Frame4::options_page_group, 1024, 2}};
    for (const Case& c : cases) {
        // Each page is left twice: once with Escape, once by selecting its Back item.
        for (bool by_back : {false, true}) {
            start_menu();
            for (int i = 1; i < c.item; ++i) {
                tap({kRight});
            }
            // The sound count is taken first so exactly one sound, "Select", can be checked for
            // the opening press.
            const std::size_t before = plays.size();
            tap({kEnter});
            Frame4& frame = menu();
            EXPECT_TRUE(frame.*c.group) << c.item;
            EXPECT_FALSE(frame.main_page_group);
            EXPECT_EQ(frame.scroll_y, c.scroll_y);
            EXPECT_EQ(plays.size(), before + 1);
            EXPECT_EQ(plays.back(), "Select");
            EXPECT_FALSE(frame.start_game_group);  // the opening press chose nothing
            if (by_back) {
                for (int i = 0; i < c.back_taps; ++i) {
                    tap({kRight});
                }
                tap({kEnter});
            } else {
                tap({kEscape});
            }
            EXPECT_FALSE(frame.*c.group) << c.item;
            EXPECT_TRUE(frame.main_page_group);
            EXPECT_FALSE(frame.quit);
            // Leaving a page plays "Select" either way, Escape or Back.
            EXPECT_EQ(plays.back(), "Select");
            // The scroll returns to 0 only on the tick after the page closes.
            tick();
            EXPECT_EQ(frame.scroll_y, 0);
            EXPECT_EQ(value(type::MainMenuSelector, cursor_value::kItem), c.item);
        }
    }
}

TEST_F(MenuTest, KeysOfOneTickActInEventOrder) {
    start_menu();
    // Moves to Erase, then takes it; the erase page, opened in the same tick,
    // takes the Right too (its activation swallows only select and Escape),
    // and its cursor sound replaces the selection's.
    tap({kRight, kEnter});
    EXPECT_TRUE(menu().erase_page_group);
    EXPECT_EQ(menu().scroll_y, 512);
    EXPECT_EQ(object(type::SlotMenuSelector).x, 348);
    EXPECT_EQ(plays, (std::vector<std::string>{"Move Cursor"}));
    tap({kEscape});

    tick();
    tap({kLeft, kRight});  // both arrows: Right wins
    // Escape kept the main cursor on item 2, so the winning Right makes it 3.
    EXPECT_EQ(value(type::MainMenuSelector, cursor_value::kItem), 3);

    // Two Lefts from item 3 reach item 1, Play.
    tap({kLeft});
    tap({kLeft});
    tap({kEnter, kEscape});  // Play is taken, the Escape swallowed by the new page
    EXPECT_TRUE(menu().slot_page_group);
    EXPECT_FALSE(menu().quit);
    EXPECT_FALSE(menu().start_game_group);

    // Holding Enter does not select again.
    tap({kEscape});
    tick();
    tick({kEnter});
    EXPECT_TRUE(menu().slot_page_group);
    for (int t = 0; t < 5; ++t) {
        tick();
    }
    EXPECT_FALSE(menu().start_game_group);
}

TEST_F(MenuTest, CreditsWithEscapeSwitchesAndExitQuits) {
    start_menu();
    for (int i = 0; i < 4; ++i) {
        tap({kRight});
    }
    // With the ending-seen value set, Credits takes Enter and Escape in one tick and the frame
    // switch is checked to win over the quit.
    menu().global_values->set(global_value::kEndingSeen, 1);
    tap({kEnter, kEscape});
    EXPECT_EQ(manager->frame, &manager->get_frame(7));  // the switch wins over the quit

    start_menu();
    for (int i = 0; i < 5; ++i) {
        tap({kRight});
    }
    Frame4& frame = menu();
    // A plain tick on Exit, checked before Enter is pressed.
    EXPECT_EQ(manager->update_frame(), 1);
    tap({kEnter});
    // The same Frame4 object is reused on each visit, so frame, taken before the tick, still reads
    // the menu's flags.
    EXPECT_TRUE(frame.quit);
    EXPECT_EQ(plays.back(), "Move Cursor");  // Exit plays no sound

    start_menu();
    tap({kEscape});
    EXPECT_TRUE(frame.quit);
}

TEST_F(MenuTest, TutorialAndSlotsArmTheGameStart) {
    // Left from item 1 reaches item 0, the tutorial, giving slot 0 and the Tutorial world; Enter,
    // Enter takes Play and the first slot; two Rights on the slot page before Enter give slot 3.
    struct Case {
        std::vector<int> keys;  // taps after the first tick
        int slot;
        const char* world;
    } cases[] = {{{kLeft, kEnter}, 0, "./Tutorial"},
                 {{kEnter, kEnter}, 1, "./World A"},
                 {{kEnter, kRight, kRight, kEnter}, 3, "./World A"}};
    for (const Case& c : cases) {
        start_menu();
        for (int key : c.keys) {
            tap({key});
        }
        Frame4& frame = menu();
        EXPECT_EQ(manager->values->get(global_value::kSaveSlot), c.slot);
        EXPECT_EQ(manager->strings->get(global_string::kWorldFolder), c.world);
        EXPECT_FALSE(frame.menu_group);
        EXPECT_TRUE(frame.start_game_group);
        // The game start ran in the same tick: its three loads are done.
        EXPECT_FALSE(frame.load_world_once || frame.load_levels_once || frame.load_data_once);
        EXPECT_EQ(plays.back(), "Select");
        // The pages are off: no key moves or chooses anything now, and the
        // fader only fades out.
        const int fade = object(type::ScreenFader).color.a;
        tap({kRight});
        tap({kEscape});
        EXPECT_FALSE(frame.quit);
        EXPECT_EQ(plays.back(), "Select");
        EXPECT_EQ(object(type::ScreenFader).color.a, std::min(255, fade + 6));
        // Cleared so the next case's plays.back() refers only to its own sounds.
        plays.clear();
    }
}

TEST_F(MenuTest, MenuSoundsRotateOverChannels5To21) {
    start_menu();
    // Volume 37 marks the sounds played at the effect volume, so the loop below can pick out the
    // menu's cursor sounds.
    manager->values->set(global_value::kEffectVolume, 37);
    std::vector<int> channels;
    // Eighteen alternating taps each play one "Move Cursor"; plays.size() == i + 1 requires that
    // each tap has played exactly one sound so far, and each channel is recorded the first time it
    // holds such a sound.
    for (int i = 0; i < 18; ++i) {
        tap({i % 2 == 0 ? kRight : kLeft});
        for (int ch = 0; ch < 32; ++ch) {
            const auto& channel = manager->media->channels[ch];
            if (channel.sound != nullptr && plays.size() == static_cast<std::size_t>(i + 1) &&
                channel.volume == 37 && playing_on(ch) == "Move Cursor" &&
                std::find(channels.begin(), channels.end(), ch) == channels.end()) {
                channels.push_back(ch);
            }
        }
    }
    // The expected channels are 5 through 21, seventeen of them, so the eighteenth sound wraps
    // back to channel 5.
    std::vector<int> expected;
    for (int ch = 5; ch <= 21; ++ch) {
        expected.push_back(ch);
    }
    EXPECT_EQ(channels, expected);
    EXPECT_EQ(plays.size(), 18u);  // the eighteenth replaced the first on channel 5
    EXPECT_EQ(value(type::FrameVariables37, menu_frame_value::kNextChannel), 7);

    // A move and a selection in one tick: only the selection sounds, and the
    // rotation advances once.
    tap({kLeft, kEnter});
    // With a move and a selection in one tick only one sound is added: 18 + 1 = 19, and it is the
    // selection's.
    EXPECT_EQ(plays.size(), 19u);
    EXPECT_EQ(plays.back(), "Select");
    EXPECT_EQ(playing_on(6), "Select");
    EXPECT_EQ(value(type::FrameVariables37, menu_frame_value::kNextChannel), 8);
    EXPECT_EQ(object(type::FrameVariables37).alterable_strings->get(0), "");
}

}  // namespace
