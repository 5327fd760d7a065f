// Death: the death check and trigger, the death sequence, and leaving the frame on Escape.
// The death check runs with the Alchemist in its danger shape, which the
// restore step then replaces with what the player sees.
#include "gameplay/frame5.h"

void Frame5::block_death_check() {
    alchemist_danger_shape();
    // The danger test and the death trigger belong here.
    event();
    alchemist_restore_shown(true);
}

void Frame5::block_death_sequence() {}

void Frame5::block_escape_restart() {}
