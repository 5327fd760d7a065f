// Transmutation: the reactions, their conditions, actions and effect.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_transmutation() {}

void Frame5::loop_transmutate() {}

void Frame5::loop_check_condition() {}

void Frame5::loop_transmutation_actions() {}

void Frame5::loop_transmutation_effect() {}
