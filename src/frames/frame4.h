// Frame4: the "Main Menu" frame, six pages of 512 pixels stacked in one
// 800x3072 frame (main, slots and erase, options, three information pages),
// of which the events show one at a time by moving the display centre.
// Its start-up decodes the menu's pictures once per process and places the
// backdrops and objects through the object-type factory; its tick runs the
// start of a visit, the input state, the fade-in, the page blocks, the menu
// sound and the game start. The slot, erase and options pages live in
// frames/frame4_pages.cpp. Depends on runtime/ (frame, object kinds), the
// object-type factory and catalogue (objects/), and core/ helpers.
#pragma once

#include <cstdint>

#include "runtime/frame.h"

class Active;
class INI;
class ObjectValues;

class Frame4 : public Frame {
public:
    explicit Frame4(GameManager* manager);

    // Decodes the menu pictures on the first visit of the process, arms the
    // flags, and places the 24 backdrops and 28 objects on the one layer.
    void on_start() override;
    // One tick of the menu's events.
    void handle_events() override;
    // One pass of the named loop "Get Level Data": merges the level file at
    // the loop's index while the game start runs.
    void loop_get_level_data();

    // Group flags: a group's events run while its flag is 1.
    uint8_t menu_group = 0;  // the fade-in and every page below it
    uint8_t sound_request_group = 0;
    uint8_t main_page_group = 0;
    uint8_t start_game_group = 0;
    uint8_t slot_page_group = 0;
    uint8_t options_page_group = 0;
    uint8_t start_group = 0;  // the start of a visit, in its first tick
    uint8_t info_pages_group = 0;
    uint8_t erase_page_group = 0;
    // Activation flags: the group's on-activation event runs once while set.
    uint8_t main_page_activation = 0;
    uint8_t slot_page_activation = 0;
    uint8_t erase_page_activation = 0;
    uint8_t options_page_activation = 0;
    uint8_t info_pages_activation = 0;
    uint8_t load_world_once = 0;
    uint8_t load_levels_once = 0;
    uint8_t load_data_once = 0;

private:
    // ---- Blocks of the tick, in the order handle_events runs them ----------
    void start_of_visit();
    void read_input();
    // The fade-in and the page blocks; a page left for a game start skips
    // every page after it.
    void run_menu_pages();
    void fade_in();
    void main_page();
    void slot_page();     // frame4_pages.cpp
    void erase_page();    // frame4_pages.cpp
    void options_page();  // frame4_pages.cpp
    // Three pages of pictures with web links; select turns a page, select on
    // the last page or Escape goes back.
    void info_pages();
    void play_sound_request();
    // Loading the chosen world, the fade-out and the switch to "Gameplay".
    void game_start();
    void load_chosen_world();
    void load_data_files();
    void fade_out();

    // ---- Parts of the start of a visit -------------------------------------
    void start_menu_music();
    void show_settings();
    // Game.ini's "Tutorial World" or "Default World".
    std::string world_name(bool tutorial);
    // World folder, the world's "World.ini" and the save folder named after
    // its author and title; false when the world was refused.
    bool take_default_world();
    // Loads the named world's "World.ini" into Level Ini and gives the save
    // folder name "<Author> - <Title>"; a world that is missing or unnamed, or
    // whose title and author cannot name a folder, is sent to the error frame,
    // and "" is given.
    std::string accept_world(const std::string& world);
    void refuse_world(const char* text);
    void reset_cursors();
    void show_saved_slots();
    void cover_screen_with_fader();

    // ---- Event pieces the pages share --------------------------------------
    // The page's first event: shows the page and swallows the select and
    // Escape presses that opened it; the slot, erase and options pages also
    // put their cursor home.
    void activate_page(int centre_y, Active* cursor);
    // Left and Right move the cursor one item, up to the last item.
    void move_cursor(Active& cursor, int last_item);
    // Leaves the main page for the page of the group.
    void open_page(uint8_t& group, uint8_t& activation);
    // Leaves the page of the group for the main page.
    void go_back(uint8_t& group);
    // Arms the game start for the save slot (0: the tutorial) and leaves the
    // menu pages; the game start does the rest.
    void choose_game(int slot);
    // The sample plays after the page blocks; a later request in the same
    // tick replaces an earlier one.
    void request_sound(const char* sample);

    // ---- Erase and options (frame4_pages.cpp) -------------------------------
    bool blob_over_saved_slot();
    void start_erase();
    void complete_erase();
    // Stops a running erase: its sound, the blob, the countdown, and forgets
    // the sound's channel.
    void cancel_erase();
    // item := (item + 1) mod count in the settings, saved at once; the label
    // shows the new value, which is returned.
    double cycle_setting(const char* item, int count, Active& label);

    // ---- The menu's objects ---------------------------------------------
    Active& active(int type_id);
    INI& ini(int type_id);
    double keyboard(unsigned value);
    bool select_pressed();
    bool escape_pressed();
};
