// Frame5: the "Gameplay" frame, where the game is played. Every tick runs the
// tick table: 31 blocks of events in a fixed order, each behind the group flags
// of gameplay/events.h. The blocks and the fast-loop bodies are member
// functions defined in the file of their concern: rules/ (play), level/ (the
// level builder's loops), effects/ (sound, music, lights, bitmap text).
// Depends on runtime/frame.h and the event idioms of runtime/ (groups,
// once-conditions, fast loops, selections).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/ini_text.h"
#include "gameplay/events.h"
#include "gameplay/save_game.h"
#include "runtime/event_groups.h"
#include "runtime/fast_loop.h"
#include "runtime/frame.h"
#include "runtime/once_condition.h"

class Active;
class BuilderCell;
class EventSelection;
class FrameObject;
class INI;
class ObjectValues;
class StringTokenizer;

class Frame5 : public Frame {
public:
    explicit Frame5(GameManager* manager);

    // Starts a visit: the picture preload (first visit only), every group flag
    // at its initial value, the ten layers, the start-up objects and the
    // border lines (startup.cpp).
    void on_start() override;
    // Runs the tick table once.
    void handle_events() override;

    using LoopBody = void (Frame5::*)();
    // The body of the fast loop of that name (exact, case-sensitive), or null.
    static LoopBody find_loop(std::string_view name);
    // One pass of the named loop's body; false, running nothing, for a name
    // that is no loop. The caller starts the loop under the same name.
    bool run_loop_by_name(const std::string& name);

    // Runs fast loop `name` for `count` passes (saturated; none when 0 or less)
    // and re-tests the calling event's chain afterwards.
    void loop(const std::string& name, double count, LoopBody body,
              LoopChain chain = LoopChain::caller);
    void loop_until_stopped(const std::string& name, LoopBody body,
                            LoopChain chain = LoopChain::caller);
    // A loop whose body is found by name at run time.
    void loop_by_name(const std::string& name, double count, LoopChain chain = LoopChain::caller);

    EventGroups groups;

    // ---- Sound and music requests (effects/) ---------------------------------
    // An event sound: Sound Values value 0 := x, string 0 := the event
    // ("Footstep", "Splash", "Exploder", "Death"), string 1 := the variant
    // unless null ("Death" leaves it), then loop "Sound" once.
    void request_sound(double x, const std::string& sound_event, const char* variant);
    // The level set-up's queue event: the map's "Queue" song, unless the save
    // game lists it under "Played Songs", becomes the song to play next.
    void event_queue_song();  // effects/music.cpp

    // ---- Blocks of the tick, in order -----------------------------------------
    void block_first_tick();                // rules/first_tick.cpp
    void block_level_ready();               // rules/level_setup.cpp
    void block_level_setup();               // rules/level_setup.cpp
    void block_input();                     // rules/input.cpp
    void block_power_check();               // rules/powers.cpp
    void block_splashes();                  // effects/splashes.cpp
    void block_physics();                   // rules/physics.cpp
    void block_swimming();                  // rules/swimming.cpp
    void block_movement();                  // rules/movement.cpp
    void block_container_contact();         // rules/containers.cpp
    void block_death_check();               // rules/death.cpp
    void block_speech_bubbles();            // rules/speech.cpp
    void block_save_pending_trigger();      // rules/containers.cpp
    void block_inventory_open();            // rules/inventory.cpp
    void block_walkers();                   // rules/walkers.cpp
    void block_exploders();                 // effects/exploders.cpp
    void block_teleporters();               // rules/teleporters.cpp
    void block_transmutation();             // rules/transmutation.cpp
    void block_inventory_screen();          // rules/inventory.cpp
    void block_level_objects();             // rules/level_objects.cpp
    void block_winning();                   // rules/winning.cpp
    void block_save_points();               // rules/save_points.cpp
    void block_player_interaction_light();  // effects/lights.cpp
    void block_ambiance_and_music();        // effects/music.cpp
    void block_save_write();                // rules/save_points.cpp
    void block_main_tick_counter();         // frame5.cpp
    void block_map_change();                // rules/level_setup.cpp
    void block_death_sequence();            // rules/death.cpp
    void block_text_pass();                 // effects/bitmap_text.cpp
    void block_escape_restart();            // rules/death.cpp
    void block_skip_song();                 // effects/music.cpp

    // ---- Fast-loop bodies -----------------------------------------------------
    void loop_terrain_y();  // level/terrain.cpp
    void loop_terrain_x();
    // The map rows "Terrain X" reads: the loop's row of "Terrain Y" and the
    // rows above and below it (the first and last row stand in past the map's
    // edges), copied from the Level Ini once per row.
    struct TerrainRows {
        std::string row, above, below;
    };
    TerrainRows terrain_rows_;
    void loop_terrain_tile();
    // ---- The builder pass's events (one call of "Terrain Tile") ---------------
    void builder_ground_tile();  // level/ground.cpp: ground tile, inner corners
    void builder_ground();       // level/ground.cpp: category blocks, from here on
    void builder_containers();   // level/containers.cpp
    void builder_plants_a();     // level/plants.cpp
    void builder_plants_b();
    void builder_creatures();  // level/creatures.cpp
    void builder_water();      // level/water.cpp
    void builder_tiles();      // level/tiles.cpp
    void builder_markers();    // level/markers.cpp

    void loop_straw_0();  // level/plants.cpp
    void loop_straw_1();
    void loop_surface_effect();               // level/water.cpp
    void loop_container_interaction_light();  // effects/lights.cpp
    void loop_player_interaction_light();
    void loop_check_power_conditions_group();  // rules/powers.cpp
    void loop_test_power_condition();
    void loop_reset_abilities();
    void loop_apply_this_power_to_abilities();
    void loop_water_surface_effect();  // effects/splashes.cpp
    void loop_sound();                 // effects/sound_loop.cpp
    void loop_footstep_0();
    void loop_footstep_1();
    void loop_footstep_2();
    void loop_footstep_3();
    void loop_footstep_4();
    void loop_footstep_5();
    void loop_footstep_6();
    void loop_footstep_7();
    void loop_footstep_8();
    void loop_underwater_footstep_0();
    void loop_underwater_footstep_1();
    void loop_underwater_footstep_2();
    void loop_alchemist_y_move();  // rules/movement.cpp
    void loop_alchemist_x_move();
    void loop_alchemist_overlap_test();
    void loop_speech_bubble_event();  // rules/speech.cpp
    void loop_speech_bubble_condition();
    void loop_exploder_calculate_distance();  // effects/exploders.cpp
    void loop_exploder();
    void loop_transmutate();  // rules/transmutation.cpp
    void loop_check_condition();
    void loop_transmutation_actions();
    void loop_transmutation_effect();
    void loop_update_player_items();  // rules/inventory.cpp
    void loop_update_container_items();
    void loop_store_channel_volume();  // effects/winning_fade.cpp
    void loop_fadeout_volumes();
    void loop_ambiance();        // effects/ambiance.cpp
    void loop_randomize_song();  // effects/music.cpp
    void loop_blit_text();       // effects/bitmap_text.cpp
    void loop_blit_word();
    void loop_blit_letter();
    // One object of the text pass; false would end the pass.
    bool foreach_auto_blit(FrameObject& text);

    // ---- Transmutation (rules/transmutation.cpp) --------------------------------
    // The inventory screen's indicator events: Container Items Background shows
    // its animation (direction 16) while a reaction of the container in use is
    // counting, else its plain picture. The inventory block runs them after its
    // encyclopedia events and before its closing event.
    void transmutation_indicator();

    // ---- Containers and save writes -------------------------------------------
    // Asks the save write near the end of this tick's main group to write the
    // slot, anchored at the container last touched (Frame Variables value 0):
    // its cell and its direction become the restart position. Nothing is
    // written in the tutorial, when that container is gone, or while a map
    // change is pending; the request ends with the tick either way.
    void request_container_save() { groups.set(group_save_pending, true); }

    // ---- Inventory screen ----
    // Asks for both columns of the inventory screen to be listed again from
    // the save game at the screen's next pass (after a transfer, an equip
    // change, a page turn or a reaction).
    void request_slot_refresh() { groups.set(group_refresh_slots, true); }

    // ---- The visit's first draw ----
    // Makes the textures of the preloaded pictures and warms the renderer's
    // drawing states, so the first draws after a map build make nothing on
    // the spot (startup.cpp).
    void prepare_draw() override;

private:
    // The chain test every event starts with: when a group enclosing the event
    // was switched off, that group ends here.
    void event() { groups.check_chain(); }
    template <class Body>
    void in_group(Group group, Body&& body) {
        groups.run_group(group, body);
    }

    // The start-up singletons, first instance of their type: they exist for
    // the whole visit, so a missing one is a fault of the program.
    ObjectValues& keyboard_variables();
    ObjectValues& frame_variables();
    ObjectValues& values_of(int type_id);
    INI& ini_object(int type_id);
    Active& active_object(int type_id);

    // The first tick's test of the start map (rules/first_tick.cpp): when the
    // level data lacks the group of the map the save starts on, prints "Map
    // group x,y not found", sends the game to the "Error" frame with "Start
    // map group x,y not found!" and stops the rest of the tick; false then.
    bool start_map_found();

    // The Alchemist's rules (rules/physics.cpp, swimming.cpp, movement.cpp).
    Active& alchemist();
    // An ability of Modified Abilities' current group; 0 when missing.
    double ability(const std::string& key);
    // Sound Values := a "Footstep" request of that variant at the Alchemist's
    // x, then loop "Sound" once.
    void alchemist_sound_request(const std::string& variant);
    void alchemist_enter_water();
    double swim_damping_divisor();
    void alchemist_stream_push();
    // Global map value += step, then the map change replaces play.
    void alchemist_cross_screen_edge(unsigned map_axis, int step);
    // The animation and frame (and angle) saved before the obstacle tests.
    void alchemist_restore_shown(bool with_angle);
    void alchemist_danger_shape();

    // Holds at the first tick of each stretch of play; requests the power check.
    OnceCondition play_started_;
    int swim_warning_visit_ = -1;  // visit in which a bad swim damping was reported

    // ---- Death and walkers (rules/death.cpp, rules/walkers.cpp) ----
    // A Drop Row at the next row's y, in front of the Death Fader.
    void drop_row();
    // Every walker in reach gets the step toward the Alchemist at the speed of
    // its value `speed_value`; unless ability_string is negative, only when
    // the ability named by that string of the first one in reach is 1.
    void walkers_run(const ObjectList& walkers, int ability_string, int speed_value);
    void walker_footstep_and_smoke(const ObjectList& walkers);

    // ---- Level-object behaviours ----
    // The steps of the level-object block, in its order (rules/level_objects.cpp,
    // rules/water_sprites.cpp, rules/altars_people_birds.cpp).
    void scenery_sine_rotators();
    void scenery_glows_and_fogs();
    void scenery_fireflies();
    void altar_pictures();
    void water_sprites();  // bubbles, waves, glimmers, distortion, map effects
    void people_greetings();
    void step_smoke();
    void birds();

    // ---- Transmutation and winning ----
    // The reactions file's groups by position, taken when a loop over the
    // reactions starts (the file does not change while it runs).
    void take_reaction_names();
    const std::string& reaction_name_at(int index) const;
    const IniGroup* reaction_group_at(int index);  // the group named by reaction_name_at
    // A reaction whose container is a group of the save game is skipped; one
    // line per reaction and visit says so.
    bool reaction_refused(const std::string& reaction, const std::string& container);
    // The current reaction's items: those of the reactions file's current
    // group, found once per pass of "Transmutate".
    const IniGroup* reaction_items();
    const std::string* reaction_value(const std::string& item);  // null when missing
    const std::string& reaction_text(const std::string& item);   // "" when missing
    bool reaction_has(const std::string& item);
    // Whether the current reaction's container holds the item, during "Check
    // Condition".
    bool stored_in_container(const std::string& item) const;
    // The current reaction's "Condition <n>" items, found in one walk over its
    // items before its conditions are checked; null when missing.
    void take_reaction_conditions();
    const std::string* reaction_condition(int n);
    bool win_start_holds();
    void start_win();

    std::vector<const IniData::value_type*> reaction_entries_;
    std::set<std::string> refused_reactions_;
    int refused_reactions_visit_ = -1;
    const IniGroup* reaction_items_ = nullptr;  // set during a pass of "Transmutate"
    // Set while "Check Condition" runs: the container's group in the save game.
    const IniGroup* container_items_ = nullptr;
    std::vector<const std::string*> reaction_conditions_;  // by number
    // Set by the check that counted in this pass of "Transmutate".
    const std::string* reaction_counter_ = nullptr;

    // ---- Level builder: water, special tiles, lights, slopes and markers ----
    // The lights-and-fog sub-block of the markers' block (level/markers.cpp).
    void builder_lights();
    void set_up_effect(EventSelection& selection, const BuilderCell& at,
                       const StringTokenizer& tokens);
    // False, with one line per item and map build, for an "FX" item whose
    // tokens cannot set an effect up.
    bool fx_item_usable(const std::string& item, const std::vector<std::string>& tokens);
    // The items reported by the build under way; emptied as each build ends.
    std::set<std::string> fx_reported_;

    // ---- Water, exploder and light effects (effects/) ----
    // Events 5 to 10 of the exploder block: bullets move, crumble and go.
    void bullets_fly();

    // ---- Containers, speech, teleporters and save points ----------------------
    // The bubble over the first Item Container named `name`, showing
    // "[name] text"; false, changing nothing, when no container has that name.
    bool show_speech_bubble(const std::string& name, const std::string& text);
    // "Position" := this map and the anchor's cell, facing `direction`, then
    // the whole save game goes to the slot file.
    void write_slot_at(const Active& anchor, int direction);

    // Holds at the first tick of each run of ticks touching a named container.
    OnceCondition speech_started_;
    SaveSlotWriter slot_writer_;
    int slot_writer_visit_ = -1;  // visit whose writes slot_writer_ remembers
    // The first Teleporter of the map visit whose unusable destination was told.
    std::uint64_t teleport_fault_told_ = 0;

    // ---- Inventory screen (rules/inventory.cpp, rules/encyclopedia.cpp) ----
    void inventory_first_tick();
    void inventory_refresh();
    void inventory_marker_movement();
    void inventory_transfer_state();
    void inventory_transfers();
    void inventory_equipping();
    void inventory_close();
    void encyclopedia_page();
    // The Item caption at (x, y), the first in list order; null when none.
    FrameObject* item_caption_at(int x, int y);
    // The caption under the Item Marker, in either column; null when none.
    FrameObject* caption_under_marker();
    // The open container's slots: its "Maximum Items", whole, within 0..15.
    int container_capacity();
    // Shows a picture of the world folder on an ActivePicture: a path that
    // leaves the folder is refused, and either way, like a file that does not
    // load, it is tried only once per visit.
    void show_world_picture(FrameObject& picture, const std::string& relative_path);
    // The item's picture of a folder of the world ("<folder>/<item>.png"); an
    // empty row names no item, so its picture is cleared without a look-up.
    void show_item_picture(FrameObject& picture, const std::string& folder,
                           const std::string& item);
    void show_picture_file(FrameObject& picture, const std::string& path);
    // Whether the path was refused or failed to load earlier in this visit.
    bool picture_missing(const std::string& path);
    std::unordered_set<std::string> missing_pictures_;
    int missing_pictures_visit_ = -1;
};
