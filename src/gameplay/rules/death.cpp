// Death: the death check and trigger, the death sequence, and leaving the frame on Escape.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_death_check() {}

void Frame5::block_death_sequence() {}

void Frame5::block_escape_restart() {}
