// Frame5: the tick table, the loops by name and the frame's own counter; see
// frame5.h.
#include "gameplay/frame5.h"

#include <span>
#include <unordered_map>

#include "core/tuning.h"
#include "gameplay/holders.h"
#include "runtime/active.h"
#include "runtime/frame_object.h"
#include "runtime/ini.h"

namespace {

// The groups a block needs, outermost first.
constexpr int kFirstTick[] = {group_first_tick};
constexpr int kLevelReady[] = {group_level_ready};
constexpr int kLevelSetup[] = {group_level_setup};
// Each chain repeats the enclosing groups of the table in events.cpp, outermost first.
// group_input, group_play_running, group_inventory, group_audio and group_save_pending are all
// enclosed by group_main there.
constexpr int kInput[] = {group_main, group_input};
constexpr int kPlay[] = {group_main, group_play_running};
constexpr int kMain[] = {group_main};
constexpr int kInventory[] = {group_main, group_inventory};
constexpr int kAudio[] = {group_main, group_audio};
constexpr int kSavePending[] = {group_main, group_save_pending};
constexpr int kMapChange[] = {group_map_change};
constexpr int kDeath[] = {group_death};
// An empty chain names no group to test. The last three blocks of the table use it: text pass,
// escape restart and song skip.
constexpr std::span<const int> kEveryTick;

// One block of the tick: the member to call, and the chain of groups that run_in is given before
// calling it.
struct TickBlock {
    void (Frame5::*run)();
    std::span<const int> chain;
};

// Blocks 5 to 17 are the play block; 18 to 26 run whenever the main group
// does; 27 to 31 come after the main group.
const TickBlock kTickTable[] = {
    {&Frame5::block_first_tick, kFirstTick},
    {&Frame5::block_level_ready, kLevelReady},
    {&Frame5::block_level_setup, kLevelSetup},
    {&Frame5::block_input, kInput},
    {&Frame5::block_power_check, kPlay},
    {&Frame5::block_splashes, kPlay},
    {&Frame5::block_physics, kPlay},
    {&Frame5::block_swimming, kPlay},
    {&Frame5::block_movement, kPlay},
    {&Frame5::block_container_contact, kPlay},
    {&Frame5::block_death_check, kPlay},
    {&Frame5::block_speech_bubbles, kPlay},
    {&Frame5::block_save_pending_trigger, kPlay},
    {&Frame5::block_inventory_open, kPlay},
    {&Frame5::block_walkers, kPlay},
    {&Frame5::block_exploders, kPlay},
    {&Frame5::block_teleporters, kPlay},
    {&Frame5::block_transmutation, kMain},
    {&Frame5::block_inventory_screen, kInventory},
    {&Frame5::block_level_objects, kMain},
    {&Frame5::block_winning, kMain},
    {&Frame5::block_save_points, kMain},
    {&Frame5::block_player_interaction_light, kMain},
    {&Frame5::block_ambiance_and_music, kAudio},
    {&Frame5::block_save_write, kSavePending},
    {&Frame5::block_main_tick_counter, kMain},
    {&Frame5::block_map_change, kMapChange},
    {&Frame5::block_death_sequence, kDeath},
    {&Frame5::block_text_pass, kEveryTick},
    {&Frame5::block_escape_restart, kEveryTick},
    {&Frame5::block_skip_song, kEveryTick},
};
// Block numbers quoted in comments are 1-based positions in this table (block 24 is ambiance and
// music, 26 the tick counter). Inserting or moving a row shifts them, and the assert fixes the
// count at 31.
static_assert(std::size(kTickTable) == 31);

struct NamedLoop {
    std::string_view name;
    Frame5::LoopBody body;
};

// Row order here does not matter, since lookups go through a map. Each name must be unique,
// because emplace keeps the first row with a given name and drops a later one without notice. The
// string_view keys point at literals, which outlive the map.
const NamedLoop kLoops[] = {
    {"Straw 0", &Frame5::loop_straw_0},
    {"Straw 1", &Frame5::loop_straw_1},
    {"Blit Text", &Frame5::loop_blit_text},
    {"Fadeout Volumes", &Frame5::loop_fadeout_volumes},
    {"Water Surface Effect", &Frame5::loop_water_surface_effect},
    {"Update Player Items", &Frame5::loop_update_player_items},
    {"Transmutation Actions", &Frame5::loop_transmutation_actions},
    {"Check Power Conditions Group", &Frame5::loop_check_power_conditions_group},
    {"Check Condition", &Frame5::loop_check_condition},
    {"Apply This Power to Abilities", &Frame5::loop_apply_this_power_to_abilities},
    {"Exploder Calculate Distance", &Frame5::loop_exploder_calculate_distance},
    {"Alchemist X Move", &Frame5::loop_alchemist_x_move},
    {"Footstep 0", &Frame5::loop_footstep_0},
    {"Footstep 1", &Frame5::loop_footstep_1},
    {"Randomize Song", &Frame5::loop_randomize_song},
    {"Footstep 3", &Frame5::loop_footstep_3},
    {"Footstep 4", &Frame5::loop_footstep_4},
    {"Footstep 5", &Frame5::loop_footstep_5},
    {"Footstep 6", &Frame5::loop_footstep_6},
    {"Footstep 7", &Frame5::loop_footstep_7},
    {"Player Interaction Light", &Frame5::loop_player_interaction_light},
    {"Reset Abilities", &Frame5::loop_reset_abilities},
    {"Underwater Footstep 2", &Frame5::loop_underwater_footstep_2},
    {"Underwater Footstep 0", &Frame5::loop_underwater_footstep_0},
    {"Exploder", &Frame5::loop_exploder},
    {"Sound", &Frame5::loop_sound},
    {"Footstep 8", &Frame5::loop_footstep_8},
    {"Update Container Items", &Frame5::loop_update_container_items},
    {"Alchemist Overlap Test", &Frame5::loop_alchemist_overlap_test},
    {"Test Power Condition", &Frame5::loop_test_power_condition},
    {"Alchemist Y Move", &Frame5::loop_alchemist_y_move},
    {"Container Interaction Light", &Frame5::loop_container_interaction_light},
    {"Store Channel Volume", &Frame5::loop_store_channel_volume},
    {"Blit Word", &Frame5::loop_blit_word},
    {"Speech Bubble Condition", &Frame5::loop_speech_bubble_condition},
    {"Surface Effect", &Frame5::loop_surface_effect},
    {"Ambiance", &Frame5::loop_ambiance},
    {"Speech Bubble Event", &Frame5::loop_speech_bubble_event},
    {"Terrain Tile", &Frame5::loop_terrain_tile},
    {"Terrain X", &Frame5::loop_terrain_x},
    {"Terrain Y", &Frame5::loop_terrain_y},
    {"Transmutate", &Frame5::loop_transmutate},
    {"Blit Letter", &Frame5::loop_blit_letter},
    {"Underwater Footstep 1", &Frame5::loop_underwater_footstep_1},
    {"Footstep 2", &Frame5::loop_footstep_2},
    {"Transmutation Effect", &Frame5::loop_transmutation_effect},
};
static_assert(std::size(kLoops) == 46);

}  // namespace

Frame5::Frame5(GameManager* manager)
    : Frame("Gameplay", tuning::kLogicalWidth, tuning::kLogicalHeight, Color(0, 0, 0, 255), 4,
            manager),
      groups(gameplay_groups()) {}

// Runs all 31 blocks once, in table order, and later blocks see what earlier ones did.
// block_skip_song, the last, stops channel 4 and zeroes the pause. In the next tick, block 24
// finds the channel silent and keeps the count at max(0 - 1, 0) = 0. It then plays the queued song
// if one is set, otherwise a playlist song.
void Frame5::handle_events() {
    for (const TickBlock& block : kTickTable) {
        groups.run_in(block.chain, [&] { (this->*block.run)(); });
    }
}

Frame5::LoopBody Frame5::find_loop(std::string_view loop_name) {
    // Built on the first call only; C++ initialises a function-local static exactly once, even
    // with concurrent callers. Unknown names give nullptr.
    static const std::unordered_map<std::string_view, LoopBody> by_name = [] {
        std::unordered_map<std::string_view, LoopBody> map;
        for (const NamedLoop& loop : kLoops) {
            map.emplace(loop.name, loop.body);
        }
        return map;
    }();
    const auto found = by_name.find(loop_name);
    return found == by_name.end() ? nullptr : found->second;
}

// Returns false and runs nothing when no loop has that name; otherwise calls the body once and
// returns true.
bool Frame5::run_loop_by_name(const std::string& loop_name) {
    const LoopBody body = find_loop(loop_name);
    if (body == nullptr) {
        return false;
    }
    (this->*body)();
    return true;
}

// The body is captured by reference: two pointers fit in std::function's own
// storage, so starting a loop allocates nothing (a member pointer would not).
void Frame5::loop(const std::string& loop_name, double count, LoopBody body, LoopChain chain) {
    run_fast_loop(
        *this, groups, loop_name, count, [this, &body] { (this->*body)(); }, chain);
}

// Repeats until the body itself clears the loop's running flag, as loop_randomize_song does once
// its draw differs from the last song.
void Frame5::loop_until_stopped(const std::string& loop_name, LoopBody body, LoopChain chain) {
    run_fast_loop_until_stopped(
        *this, groups, loop_name, [this, &body] { (this->*body)(); }, chain);
}

// The name is resolved on each pass. Prefix "Footstep " and a draw k = 3 give "Footstep 3", found
// in kLoops as loop_footstep_3. The draw ranges 0 to 8 and 0 to 2 match the nine Footstep and
// three Underwater Footstep rows.
void Frame5::loop_by_name(const std::string& loop_name, double count, LoopChain chain) {
    run_fast_loop(
        *this, groups, loop_name, count, [this, &loop_name] { run_loop_by_name(loop_name); },
        chain);
}

ObjectValues& Frame5::keyboard_variables() {
    return values_of(kKeyboardVariablesType);
}

ObjectValues& Frame5::frame_variables() {
    return values_of(kFrameVariablesType);
}

// The result of get_instance is dereferenced without a null test, so the frame must hold an
// instance of type_id. ini_object and active_object share that rule. Their static_casts are
// unchecked, so type_id must name an object of that class.
ObjectValues& Frame5::values_of(int type_id) {
    return *get_instance(type_id)->alterables;
}

INI& Frame5::ini_object(int type_id) {
    return static_cast<INI&>(*get_instance(type_id));
}

Active& Frame5::active_object(int type_id) {
    return static_cast<Active&>(*get_instance(type_id));
}

// Block 26 adds one to kMainTicks of the frame variables for each tick in which group_main is on.
void Frame5::block_main_tick_counter() {
    event();
    frame_variables().add(frame_value::kMainTicks, 1);
}
