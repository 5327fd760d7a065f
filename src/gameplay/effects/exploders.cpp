// Exploders and their bullets.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_exploders() {}

void Frame5::loop_exploder_calculate_distance() {}

void Frame5::loop_exploder() {}
