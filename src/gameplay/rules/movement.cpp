// Movement: the saved animation and collision shape, the stream push, pixel steps from the speeds,
// the vertical and horizontal move loops with their obstacle probes. Blocks and loops of Frame5;
// their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_movement() {}

void Frame5::loop_alchemist_y_move() {}

void Frame5::loop_alchemist_x_move() {}

void Frame5::loop_alchemist_overlap_test() {}
