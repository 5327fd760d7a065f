// The terrain loops: rows, cells and the per-cell builder pass.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_terrain_y() {}

void Frame5::loop_terrain_x() {}

void Frame5::loop_terrain_tile() {}
