// The plant builder: the blocks of categories 3 and 4 and the straw loops.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_straw_0() {}

void Frame5::loop_straw_1() {}

void Frame5::builder_plants_a() {}

void Frame5::builder_plants_b() {}
