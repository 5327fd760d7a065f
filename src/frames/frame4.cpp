// The "Main Menu" frame: start-up, the tick's skeleton, the start of a visit,
// the input state, the fade-in, the main page and the menu sounds. See
// frame4.h; the slot, erase and options pages are in frame4_pages.cpp.
#include "frames/frame4.h"

#include <algorithm>
#include <cmath>

#include "audio/media.h"
#include "core/background_file_writer.h"
#include "core/expression.h"
#include "core/numeric.h"
#include "core/platform.h"
#include "core/tuning.h"
#include "core/values.h"
#include "frames/frame4_detail.h"
#include "frames/game_settings.h"
#include "frames/picture_check.h"
#include "frames/world_data.h"
#include "frames/world_loader.h"
#include "objects/menu_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/ini.h"

using namespace menu;

namespace {

// One row of the placement tables below: an object type and its position in frame coordinates.
// Every row goes on kLayer.
struct Placement {
    int type;
    int x, y;
};

// The backdrops, in this order, before the objects.
constexpr Placement kBackdrops[] = {
    {type::MainMenu, 0, 124},
    {type::SlotMenu, 0, 636},
    {type::OptionsMenu, 0, 1148},
    {type::TutorialLabel, 69, 234},
    {type::PlayLabel, 184, 234},
    {type::EraseLabel, 281, 234},
    {type::OptionsLabel, 375, 234},
    {type::FilmMusicLabel, 482, 219},
    {type::CreditsLabel, 577, 234},
    {type::ExitLabel, 688, 234},
    {type::BackLabel, 533, 746},
    {type::BackLabel, 484, 1258},
    {type::SaltOfEmbersTitle, 200, 525},
    {type::SaltOfEmbersTitle, 200, 13},
    {type::SaltOfEmbersTitle, 200, 1037},
    {type::SaltOfEmbersTitle, 200, 1549},
    {type::Alchemyinfo, 0, 1746},
    {type::Dorvishinfo, 0, 2258},
    {type::SaltOfEmbersTitle, 200, 2061},
    {type::SaltOfEmbersTitle, 200, 2573},
    {type::PressEnterToContinue, 308, 1992},
    {type::PressEnterToContinue, 308, 2504},
    {type::PressEnterToContinue, 308, 3016},
    {type::Plomeinfo, 0, 2770},
};
// Pins the table at 24 rows, so a row added or dropped by mistake stops the build.
static_assert(std::size(kBackdrops) == 24);

// The objects, in registration order, which is also their update and drawing
// order. Those at negative y lie above the frame, never seen.
constexpr Placement kObjects[] = {
    {type::LevelIni, 36, -120},
    {type::ItemsIni, 36, -84},
    {type::ReactionsIni, 36, -48},
    {type::SettingsIni, 0, -192},
    {type::ContainersIni, 0, -156},
    {type::AbilitiesIni, 0, -120},
    {type::PowerConditionsIni, 0, -84},
    {type::PowersIni, 0, -48},
    {type::GameIni, 36, -156},
    {type::MainMenuSelector, 199, 161},
    {type::SlotMenuSelector, 248, 673},
    {type::OptionsMenuSelector, 299, 1185},
    {type::ScreenFader, 72, -156},
    {type::FrameVariables37, 36, -192},
    {type::HoldEnterToEraseLabel, 400, 825},
    {type::RestartTheGameForWindowModeToUpdate, 400, 1337},
    {type::QualityLabel, 300, 1264},
    {type::FullscreenLabel, 401, 1263},
    {type::Slot1Label, 248, 751},
    {type::Slot2Label, 349, 751},
    {type::Slot3Label, 450, 751},
    {type::EraseBlob, 248, 751},
    {type::KeyboardVariables34, 72, -120},
    {type::EmberSaltLink, 562, 1895},
    {type::DorvishMusicLink, 440, 2391},
    {type::DorvishLink, 509, 2410},
    {type::TovmereLink, 400, 2885},
    {type::CommunityLink, 299, 2921},
};
// Pins the object table at 28 rows, in the same way as the backdrops.
static_assert(std::size(kObjects) == 28);

constexpr unsigned kLayer = 0;

// The screen fader's picture is 32 pixels square.
constexpr double kFaderPictureSize = 32.0;

}  // namespace

// The frame is 3072 pixels tall. Its pages are stacked 512 pixels apart (the titles at y 13, 525,
// 1037 and so on, six pages in all), and the display centre moves between them.
Frame4::Frame4(GameManager* manager)
    : Frame("Main Menu", tuning::kLogicalWidth, 3072, Color(255, 255, 255, 255), 3, manager) {}

void Frame4::on_start() {
    // The image table remembers the preload, so only the first visit of the
    // process decodes the 56 pictures.
    if (!preload_or_leave(*this)) {
        // On a failed preload nothing below runs, so no group flag is set and no object exists for
        // handle_events.
        return;
    }

    // These flags choose which parts of each tick run. start_group makes the first tick run
    // start_of_visit once.
    menu_group = 1;
    sound_request_group = 0;
    main_page_group = 1;
    start_game_group = 0;
    slot_page_group = 0;
    options_page_group = 0;
    start_group = 1;
    info_pages_group = 0;
    erase_page_group = 0;

    add_layer(1.0, 1.0, true);
    // Placing the backdrops first puts them ahead of every object in registration order.
    for (const Placement& p : kBackdrops) {
        place_object(*this, p.type, p.x, p.y, kLayer);
    }
    for (const Placement& p : kObjects) {
        place_object(*this, p.type, p.x, p.y, kLayer);
    }

    // Each activation flag makes its page run its one-time setup on the first tick it is shown.
    // The load flags make game_start load each part once.
    main_page_activation = 1;
    erase_page_activation = 1;
    info_pages_activation = 1;
    options_page_activation = 1;
    slot_page_activation = 1;
    load_world_once = 1;
    load_levels_once = 1;
    load_data_once = 1;
}

void Frame4::handle_events() {
    // The order matters. The visit setup runs before anything reads the cursors, input is read
    // before the pages use it, and a sound that a page requests is played later in the same tick.
    if (start_group) {
        start_of_visit();
    }
    read_input();
    if (menu_group) {
        run_menu_pages();
    }
    play_sound_request();
    if (start_game_group) {
        game_start();
    }
}

void Frame4::run_menu_pages() {
    // The fade-in runs on every menu tick, not only at the start of a visit.
    fade_in();
    // A page that starts a game clears menu_group: the pages after it wait.
    if (main_page_group) {
        main_page();
    }
    // menu_group is checked again before each later page, because an earlier page may have started
    // a game during this tick.
    if (menu_group && slot_page_group) {
        slot_page();
    }
    if (menu_group && erase_page_group) {
        erase_page();
    }
    if (menu_group && options_page_group) {
        options_page();
    }
    if (menu_group && info_pages_group) {
        info_pages();
    }
}

// ---- The menu's objects -------------------------------------------------------

Active& Frame4::active(int type_id) {
    return static_cast<Active&>(*get_instance(type_id));
}

INI& Frame4::ini(int type_id) {
    return static_cast<INI&>(*get_instance(type_id));
}

// Reads the per-tick key state that read_input stores in the KeyboardVariables34 object's values.
double Frame4::keyboard(unsigned value) {
    return active(type::KeyboardVariables34).alterables->get(value);
}

bool Frame4::select_pressed() {
    return keyboard(keyboard_value::kSelectPressed) == 1;
}

bool Frame4::escape_pressed() {
    return keyboard(keyboard_value::kEscapePressed) == 1;
}

// ---- Start of a visit -----------------------------------------------------------

void Frame4::start_of_visit() {
    ini(type::GameIni).set_group("General");
    ini(type::SettingsIni).set_group("General");
    start_menu_music();
    show_settings();
    // A refused world has already sent the frame to the error screen. Clearing start_group stops
    // the check from repeating, and the cursors and slots are left unset.
    if (!take_default_world()) {
        start_group = 0;
        return;
    }
    reset_cursors();
    show_saved_slots();
    cover_screen_with_fader();
    // A visit after a won game opens on the information pages.
    if (global_values->get(global_value::kEndingSeen) == 1) {
        info_pages_group = 1;
        info_pages_activation = 1;
        main_page_group = 0;
    }
    start_group = 0;
}

void Frame4::start_menu_music() {
    // Music still playing from the title or the credits goes on untouched.
    if (!media->channels[kMusicChannel].is_free()) {
        return;
    }
    media->set_channel_volume(kMusicChannel, global_values->get(global_value::kMusicVolume));
    media->play_file(get_app_path() + ini(type::GameIni).get_string("Menu Music", ""),
                     kMusicChannel, 0);
}

void Frame4::show_settings() {
    INI& settings = ini(type::SettingsIni);
    // Each label shows its setting as a frame index: Quality 2 picks frame 2, and Fullscreen 1
    // picks frame 1.
    active(type::QualityLabel).force_frame(truncate_to_int(settings.get_number("Quality", 0)));
    active(type::FullscreenLabel)
        .force_frame(truncate_to_int(settings.get_number("Fullscreen", 0)));
}

std::string Frame4::world_name(bool tutorial) {
    return ini(type::GameIni)
        .get_string(tutorial ? game_settings::kTutorialWorld : game_settings::kDefaultWorld, "");
}

bool Frame4::take_default_world() {
    const std::string world = world_name(false);
    // The world folder is set before the world is checked, so it names this world even when the
    // world is refused.
    global_strings->set(global_string::kWorldFolder, get_app_path() + world);
    const std::string name = accept_world(world);
    if (name.empty()) {
        return false;
    }
    // The save folder is the settings folder plus "/" and the world's save name. A settings folder
    // "S" and a name "W" give "S/W".
    global_strings->set(global_string::kSaveFolder,
                        global_strings->get(global_string::kSettingsFolder) + "/" + name);
    return true;
}

std::string Frame4::accept_world(const std::string& world) {
    // An empty name would make the game's own folder the world, and with it
    // the settings folder beside it the world's data folder.
    if (!world_exists(world)) {
        refuse_world(kWorldNotFound);
        return "";
    }
    INI& level = ini(type::LevelIni);
    // The world's "World.ini" goes into the LevelIni object, and the save folder name is read from
    // it.
    load_world_ini(level, get_app_path() + world);
    const std::string name = save_folder_name(level);
    if (save_folder_name_refused(name)) {
        refuse_world(kIllegalCharacters);
        return "";
    }
    // An empty result always means refused. Both callers rely on empty() alone, since refuse_world
    // has already set the error frame.
    return name;
}

void Frame4::refuse_world(const char* text) {
    global_strings->set(global_string::kErrorText, text);
    next_frame = kErrorFrame;
}

void Frame4::reset_cursors() {
    // Every cursor gets its step and starts its exact x from where it stands. Only the slot and
    // options cursors record a home x, because the main cursor is never sent home.
    for (int id : {type::MainMenuSelector, type::SlotMenuSelector, type::OptionsMenuSelector}) {
        Active& cursor = active(id);
        cursor.alterables->set(cursor_value::kStep, kCursorStep);
        cursor.alterables->set(cursor_value::kExactX, cursor.x);
        if (id != type::MainMenuSelector) {
            cursor.alterables->set(cursor_value::kHomeX, cursor.x);
        }
    }
}

void Frame4::show_saved_slots() {
    const std::string folder = global_strings->get(global_string::kSaveFolder);
    // The pending writes are flushed before the test, so a save written in the background counts
    // as existing.
    background_file_writer().flush();  // a slot saved just now shows as saved
    const int labels[] = {type::Slot1Label, type::Slot2Label, type::Slot3Label};
    // Slot n checks "Slot n.ini" in the save folder and shows frame 1 on labels[n - 1]; slot 2,
    // for example, tests "Slot 2.ini" and Slot2Label.
    for (int n = 1; n <= 3; ++n) {
        if (file_exists(folder + "/Slot " + std::to_string(n) + ".ini")) {
            active(labels[n - 1]).force_frame(1);
        }
    }
}

void Frame4::cover_screen_with_fader() {
    Active& fader = active(type::ScreenFader);
    // The fader is stretched from 0,0 to cover the scroll offset plus one screen. With no scroll
    // and an 800-pixel width, the x scale would be 800 / 32 = 25.
    fader.set_position(0, 0);
    fader.set_x_scale((scroll_x + tuning::kLogicalWidth) / kFaderPictureSize);
    fader.set_y_scale((scroll_y + tuning::kLogicalHeight) / kFaderPictureSize);
    // The fader is registered before the labels and links, so it is brought to the front to cover
    // them too.
    fader.move_to_front();
}

// ---- Input and fade-in ----------------------------------------------------------

void Frame4::read_input() {
    ObjectValues& state = *active(type::KeyboardVariables34).alterables;
    // All four values are cleared every tick, so a press lasts for exactly one tick. Right is
    // tested after Left, so pressing both gives 1.
    state.set(keyboard_value::kHorizontal, 0);
    state.set(keyboard_value::kSelectPressed, 0);
    state.set(keyboard_value::kSelectHeld, 0);
    state.set(keyboard_value::kEscapePressed, 0);
    if (is_key_pressed(keys::kLeft)) {
        state.set(keyboard_value::kHorizontal, -1);
    }
    if (is_key_pressed(keys::kRight)) {
        state.set(keyboard_value::kHorizontal, 1);
    }
    // Enter, A and S all count as select, both for the press and for the hold.
    if (is_key_pressed(keys::kEnter) || is_key_pressed('A') || is_key_pressed('S')) {
        state.set(keyboard_value::kSelectPressed, 1);
    }
    if (is_key_held(keys::kEnter) || is_key_held('A') || is_key_held('S')) {
        state.set(keyboard_value::kSelectHeld, 1);
    }
    if (is_key_pressed(keys::kEscape)) {
        state.set(keyboard_value::kEscapePressed, 1);
    }
}

void Frame4::fade_in() {
    Color& fader = active(type::ScreenFader).color;
    fader.set_alpha(fader.a - kFadeStep);
}

// ---- Shared page events -----------------------------------------------------------

void Frame4::activate_page(int centre_y, Active* cursor) {
    // Clearing select and escape keeps the press that opened a page from also acting on it.
    // run_menu_pages runs the newly opened page later in the same tick.
    set_display_center(-1, centre_y);
    ObjectValues& state = *active(type::KeyboardVariables34).alterables;
    state.set(keyboard_value::kSelectPressed, 0);
    state.set(keyboard_value::kEscapePressed, 0);
    if (cursor != nullptr) {
        ObjectValues& values = *cursor->alterables;
        values.set(cursor_value::kItem, 0);
        // The cursor goes back to item 0 at its home x, and its exact x restarts from there.
        values.set(cursor_value::kExactX, values.get(cursor_value::kHomeX));
        cursor->set_x(truncate_to_int(values.get(cursor_value::kExactX)));
    }
}

// The item stays within 0 to last_item. Since press holds one value, at most one branch runs per
// tick. From item 0 with press 1, the item becomes 1 and the exact x grows by one step.
void Frame4::move_cursor(Active& cursor, int last_item) {
    ObjectValues& values = *cursor.alterables;
    const double press = keyboard(keyboard_value::kHorizontal);
    // The exact x adds up in double precision, so the steps drift by a pixel.
    if (press == -1 && values.get(cursor_value::kItem) > 0) {
        values.sub(cursor_value::kItem, 1);
        values.sub(cursor_value::kExactX, values.get(cursor_value::kStep));
        cursor.set_x(truncate_to_int(values.get(cursor_value::kExactX)));
        request_sound(kMoveCursor);
    }
    if (press == 1 && values.get(cursor_value::kItem) < last_item) {
        values.add(cursor_value::kItem, 1);
        values.add(cursor_value::kExactX, values.get(cursor_value::kStep));
        cursor.set_x(truncate_to_int(values.get(cursor_value::kExactX)));
        request_sound(kMoveCursor);
    }
}

// Hides the main page and arms the target page's activation, so its setup runs when it first
// appears.
void Frame4::open_page(uint8_t& group, uint8_t& activation) {
    group = 1;
    activation = 1;
    main_page_group = 0;
    request_sound(kSelect);
}

// Shows the main page again and re-arms its activation, which clears the keys and recentres the
// view.
void Frame4::go_back(uint8_t& group) {
    group = 0;
    main_page_group = 1;
    main_page_activation = 1;
    request_sound(kSelect);
}

// Slot 0 is the tutorial, as load_chosen_world reads it. menu_group stops the pages. The load
// flags are set again, so a start after a refused one loads everything anew.
void Frame4::choose_game(int slot) {
    global_values->set(global_value::kSaveSlot, slot);
    menu_group = 0;
    start_game_group = 1;
    load_levels_once = 1;
    load_world_once = 1;
    load_data_once = 1;
    request_sound(kSelect);
}

// Only the name is stored, and play_sound_request plays it at the end of the same tick. A second
// request within one tick replaces the first.
void Frame4::request_sound(const char* sample) {
    active(type::FrameVariables37)
        .alterable_strings->set(menu_frame_value::kRequestedSample, sample);
}

// ---- Main page ------------------------------------------------------------------

void Frame4::main_page() {
    Active& cursor = active(type::MainMenuSelector);
    if (main_page_activation) {
        main_page_activation = 0;
        // A null cursor leaves the main cursor on the item it last chose, because activate_page
        // only moves a cursor it is given.
        activate_page(kMainPageCentre, nullptr);  // the cursor stays on its item
    }
    move_cursor(cursor, kMainLastItem);
    const double item = cursor.alterables->get(cursor_value::kItem);
    const bool select = select_pressed();
    if (select && item == kTutorial) {
        // The tutorial writes its own world folder. load_chosen_world later checks the tutorial
        // world and not the default one.
        global_strings->set(global_string::kWorldFolder, get_app_path() + world_name(true));
        choose_game(0);
        return;
    }
    if (select && item == kPlay) {
        open_page(slot_page_group, slot_page_activation);
        return;
    }
    if (select && item == kErase) {
        open_page(erase_page_group, erase_page_activation);
        return;
    }
    if (select && item == kOptions) {
        open_page(options_page_group, options_page_activation);
        return;
    }
    if (select && item == kFilmMusic) {
        open_page(info_pages_group, info_pages_activation);
        return;
    }
    // There is no return here, so the exit test below still runs this tick. Clearing kEndingSeen
    // keeps the next menu visit from opening on the information pages.
    if (select && item == kCredits) {
        global_values->set(global_value::kEndingSeen, 0);
        request_sound(kSelect);
        next_frame = kCreditsFrame;
    }
    // Escape on the main page ends the game, whichever item is chosen.
    if ((select && item == kExit) || escape_pressed()) {
        quit = true;
    }
}

// ---- Menu sounds ------------------------------------------------------------------

void Frame4::play_sound_request() {
    ObjectValues& values = *active(type::FrameVariables37).alterables;
    ObjectStrings& strings = *active(type::FrameVariables37).alterable_strings;
    const std::string sample = strings.get(menu_frame_value::kRequestedSample);
    // The stored value counts from 1, so the sample channel is one less than it.
    const int channel = truncate_to_int(values.get(menu_frame_value::kNextChannel) - 1);
    // A new request sets the channel's frequency, pan and effect volume and arms the playback
    // group.
    if (!sample.empty()) {
        media->set_channel_frequency(channel, 0);
        media->set_channel_pan(channel, 0);
        media->set_channel_volume(channel, global_values->get(global_value::kEffectVolume));
        sound_request_group = 1;
    }
    // With no request, nothing plays and the channel rotation does not advance.
    if (!sound_request_group) {
        return;
    }
    // Only the four menu samples are played. Any other name is cleared and still advances the
    // rotation, but makes no sound.
    for (const char* known : {kMoveCursor, kSelect, kEraseSample, kCompleteErase}) {
        if (sample == known) {
            media->play_sample(sample, channel, 1);
        }
    }
    // Clearing the request stops the sample from replaying on the next tick. With C = 2 and D = 4
    // the next value goes 2, 3, 4, then fmod(5, 5) = 0 is lifted back to 2, so the channels used
    // are 1, 2, 3, 1.
    strings.set(menu_frame_value::kRequestedSample, "");
    // The channels rotate from C - 1 to D - 1: fmod(D + 1, D + 1) is 0 and
    // the larger of C and 0 is C.
    values.set(menu_frame_value::kNextChannel,
               std::max(values.get(menu_frame_value::kFirstChannel),
                        std::fmod(values.get(menu_frame_value::kNextChannel) + 1,
                                  values.get(menu_frame_value::kLastChannel) + 1)));
    sound_request_group = 0;
}

// ---- Information pages --------------------------------------------------------------

void Frame4::info_pages() {
    ObjectValues& variables = *active(type::FrameVariables37).alterables;
    // The first tick of the pages starts at page 0, drops the keys that opened it, centres the
    // first page and calls the window hook with true.
    if (info_pages_activation) {
        info_pages_activation = 0;
        variables.set(menu_frame_value::kInfoPage, 0);
        ObjectValues& state = *active(type::KeyboardVariables34).alterables;
        state.set(keyboard_value::kSelectPressed, 0);
        state.set(keyboard_value::kEscapePressed, 0);
        set_display_center(-1, kFirstInfoPageCentre);
        platform_window_hook(true);
    }
    // All links go back to normal each tick, and then every link under the mouse is highlighted.
    // Only the first hovered link in order takes the click.
    ObjectList links = gather_instances(kLinks);
    for (FrameObject* link : links) {
        link->set_direction(kLinkNormal);
    }
    // The mouse-over test reads the links' pixels, so a click on a
    // transparent pixel opens nothing.
    FrameObject* clicked = nullptr;
    for (FrameObject* link : links) {
        if (link->is_mouse_over()) {
            link->set_direction(kLinkHighlighted);
            if (clicked == nullptr) {
                clicked = link;
            }
        }
    }
    if (clicked != nullptr && is_mouse_pressed(kLeftButton)) {
        open_url(clicked->alterable_strings->get(link_string::kAddress));
    }
    // Select moves from page 0 to 1 to 2, centring at the first centre plus one page height per
    // page. The press is cleared so the leave test below does not see it on the tick the page
    // turns from 1 to 2.
    if (select_pressed() && variables.get(menu_frame_value::kInfoPage) <= 1) {
        active(type::KeyboardVariables34).alterables->set(keyboard_value::kSelectPressed, 0);
        variables.add(menu_frame_value::kInfoPage, 1);
        request_sound(kSelect);
        set_display_center(
            -1, truncate_to_int(kFirstInfoPageCentre +
                                kPageHeight * variables.get(menu_frame_value::kInfoPage)));
    }
    // Leaving takes select on the last page (2) or Escape on any page. In fullscreen, the window
    // hook is called back with false first.
    const bool leave =
        (select_pressed() && variables.get(menu_frame_value::kInfoPage) == 2) || escape_pressed();
    if (leave && global_values->get(global_value::kFullscreen) == 1) {
        platform_window_hook(false);
    }
    if (leave) {
        go_back(info_pages_group);
        active(type::RestartTheGameForWindowModeToUpdate).set_visible(false);
    }
}

// ---- Game start ------------------------------------------------------------------

void Frame4::game_start() {
    // The loads normally all run on the first tick after the choice. Each one is guarded so that
    // later ticks only fade out.
    if (load_world_once) {
        load_world_once = 0;
        load_chosen_world();
        // A refused world clears start_game_group, and the game never starts; the error frame is
        // already set.
        if (!start_game_group) {
            return;
        }
    }
    if (load_levels_once) {
        load_levels_once = 0;
        INI& level = ini(type::LevelIni);
        level.set_group(world_data::kLevelDataGroup);
        // One loop pass per item of the level-data group. Each pass tests start_game_group, so
        // once it is cleared the remaining passes do nothing.
        run_loop(kGetLevelData, level.get_item_count(), [this] { loop_get_level_data(); });
        if (!start_game_group) {
            return;
        }
    }
    if (load_data_once) {
        load_data_once = 0;
        load_data_files();
    }
    fade_out();
}

void Frame4::load_chosen_world() {
    // The world to be played (for the tutorial, the tutorial world, which
    // the world folder names since the choice) is refused like the default
    // world at the start of a visit, so an empty or wrong world never starts
    // play.
    const bool tutorial = global_values->get(global_value::kSaveSlot) == 0;
    // Slot 0 means the tutorial, so its world name is checked instead of the default one.
    if (accept_world(world_name(tutorial)).empty()) {
        start_game_group = 0;
    }
}

void Frame4::loop_get_level_data() {
    if (!start_game_group) {
        return;
    }
    merge_level_file(ini(type::LevelIni), global_strings->get(global_string::kWorldFolder),
                     get_loop_index(kGetLevelData));
}

void Frame4::load_data_files() {
    const std::string world = global_strings->get(global_string::kWorldFolder);
    // Every data file in world_data::kDataFiles is read from the world folder into the INI object
    // of its type.
    for (const world_data::DataFile& file : world_data::kDataFiles) {
        load_data_file(ini(file.type_id), world, file);
    }
    // After loading, the level, item and reaction data are passed together to the save-name check.
    report_unreadable_save_names(
        ini(type::LevelIni).data, ini(world_data::kDataFiles[world_data::kItemsFile].type_id).data,
        ini(world_data::kDataFiles[world_data::kReactionsFile].type_id).data);
}

void Frame4::fade_out() {
    Color& fader = active(type::ScreenFader).color;
    // The blend coefficient drops by kFadeOutStep on each tick of the fade.
    fader.set_blend_coefficient(fader.get_blend_coefficient() - kFadeOutStep);
    const int coefficient = fader.get_blend_coefficient();
    // The music fades with the fader's transparency.
    media->set_channel_volume(
        kMusicChannel,
        map_range(static_cast<float>(coefficient), 0.0f, 255.0f, 0.0f,
                  static_cast<float>(global_values->get(global_value::kMusicVolume)), false));
    // Gameplay starts only on the tick the coefficient reaches 0, after all media has been
    // stopped.
    if (coefficient == 0) {
        media->stop_all();
        next_frame = kGameplayFrame;
    }
}
