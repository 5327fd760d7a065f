// Powers and abilities: the head of the play block requests a power check at
// the first tick of every stretch of play; the check walks Power Conditions.ini
// and rebuilds Modified Abilities.
#include "gameplay/frame5.h"

void Frame5::block_power_check() {
    // Holds again after any tick in which the play block did not run (the
    // inventory screen, a map change), and at once on a new visit.
    event();
    if (play_started_.holds(*this)) {
        groups.set(group_power_check, true);
    }
    in_group(group_power_check, [] {});
}

void Frame5::loop_check_power_conditions_group() {}

void Frame5::loop_test_power_condition() {}

void Frame5::loop_reset_abilities() {}

void Frame5::loop_apply_this_power_to_abilities() {}
