// The event groups of the "Gameplay" frame: one flag per group, in member
// order, with the value every visit starts from and the group that encloses it.
// Flags used only inside fast loops are listed under the group of the events
// that start their loop; at run time they are tested inside the chain of that
// event. Depends on runtime/event_groups.h.
#pragma once

#include <span>

#include "runtime/event_groups.h"

enum Group : int {
    group_builder_ground,
    group_condition_check,
    group_builder_markers,
    group_power_check,
    group_speech,
    group_death,
    group_first_tick,
    group_sound_body,
    group_builder_plants_a,
    group_builder_water,
    group_save_pending,
    group_x_move,
    group_level_ready,
    group_play_running,
    group_splash,
    group_builder_slash,
    group_main,
    group_reaction_ok,
    group_speech_events,
    group_builder_tiles,
    group_overlap_found,
    group_key_reading,
    group_encyclopedia,
    group_swim_turn,
    group_builder_creatures,
    group_builder_backslash,
    group_swim_entry,
    group_audio,
    group_input,
    group_exploder_sound,
    group_power_condition_ok,
    group_swim_exit,
    group_y_move,
    group_builder_fx,
    group_footstep,
    group_builder_v,
    group_physics,
    group_speech_condition_ok,
    group_builder_plants_b,
    group_map_change,
    group_powers,
    group_reaction_actions,
    group_builder_containers,
    group_refresh_slots,
    group_level_setup,
    group_swimming,
    group_inventory,
    group_inventory_opened,
    group_death_step_1,
    group_death_step_2,
    group_death_step_3,
    group_death_step_4,
    group_death_step_5,
    group_death_step_6,
    group_death_step_7,
    kGroupCount
};

// Indexed by Group.
std::span<const GroupSpec> gameplay_groups();
