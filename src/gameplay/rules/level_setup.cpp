// Level set-up, the level-ready block and the map change: the level group, gradients, queued song,
// background picture, level text, the builder loop and the drawing order; showing the Alchemist and
// starting play; removing a map's objects. Blocks and loops of Frame5; their events are not written
// yet.
#include "gameplay/frame5.h"

void Frame5::block_level_ready() {}

void Frame5::block_level_setup() {}

void Frame5::block_map_change() {}
