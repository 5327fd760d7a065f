// The "Gameplay" frame's group table; see events.h.
#include "gameplay/events.h"

namespace {

// The play block (blocks 5 to 17 of the tick) is group_play_running.
constexpr GroupSpec kGroups[] = {
    {"group_builder_ground", 0, group_level_setup},
    {"group_condition_check", 0, group_reaction_ok},
    {"group_builder_markers", 0, group_level_setup},
    {"group_power_check", 0, group_play_running},
    {"group_speech", 0, group_play_running},
    {"group_death", 0, kNoGroup},
    {"group_first_tick", 1, kNoGroup},
    {"group_sound_body", 0, group_audio},
    {"group_builder_plants_a", 0, group_level_setup},
    {"group_builder_water", 0, group_level_setup},
    {"group_save_pending", 0, group_main},
    {"group_x_move", 0, group_play_running},
    {"group_level_ready", 0, kNoGroup},
    {"group_play_running", 0, group_main},
    {"group_splash", 0, group_sound_body},
    {"group_builder_slash", 0, group_builder_markers},
    {"group_main", 1, kNoGroup},
    {"group_reaction_ok", 0, group_main},
    {"group_speech_events", 0, group_speech},
    {"group_builder_tiles", 0, group_level_setup},
    {"group_overlap_found", 0, group_x_move},
    {"group_key_reading", 0, group_input},
    {"group_encyclopedia", 0, group_inventory},
    {"group_swim_turn", 0, group_swimming},
    {"group_builder_creatures", 0, group_level_setup},
    {"group_builder_backslash", 0, group_builder_markers},
    {"group_swim_entry", 0, group_swimming},
    {"group_audio", 1, group_main},
    {"group_input", 1, group_main},
    {"group_exploder_sound", 0, group_sound_body},
    {"group_power_condition_ok", 0, group_power_check},
    {"group_swim_exit", 0, group_physics},
    {"group_y_move", 0, group_play_running},
    {"group_builder_fx", 0, group_builder_markers},
    {"group_footstep", 0, group_sound_body},
    {"group_builder_v", 0, group_builder_markers},
    {"group_physics", 1, group_play_running},
    {"group_speech_condition_ok", 0, group_speech_events},
    {"group_builder_plants_b", 0, group_level_setup},
    {"group_map_change", 0, kNoGroup},
    {"group_powers", 0, group_power_check},
    {"group_reaction_actions", 0, group_reaction_ok},
    {"group_builder_containers", 0, group_level_setup},
    {"group_refresh_slots", 0, group_inventory},
    {"group_level_setup", 1, kNoGroup},
    {"group_swimming", 0, group_play_running},
    {"group_inventory", 0, group_main},
    {"group_inventory_opened", 1, group_inventory},
    {"group_death_step_1", 1, group_death},
    {"group_death_step_2", 1, group_death},
    {"group_death_step_3", 1, group_death},
    {"group_death_step_4", 1, group_death},
    {"group_death_step_5", 1, group_death},
    {"group_death_step_6", 1, group_death},
    {"group_death_step_7", 1, group_death},
};
// Rows must follow the Group enum's member order, because gameplay_groups() is indexed by Group.
// This assert catches only a missing or extra row, not two rows swapped. Each row gives the name,
// the flag a visit starts from, and the enclosing group, with kNoGroup at the top. An enclosing
// group may come later in the table, as group_level_setup does for group_builder_ground. For
// example, group_footstep starts 0 inside group_sound_body, which starts 0 inside group_audio,
// which starts 1 inside group_main. So footstep events run only after loop_sound switches the two
// inner flags on.
static_assert(std::size(kGroups) == kGroupCount, "one row per group");

}  // namespace

// The span views a namespace-scope table with static storage, so it stays valid for the program's
// life. Frame5's constructor hands it to its groups member.
std::span<const GroupSpec> gameplay_groups() {
    return kGroups;
}
