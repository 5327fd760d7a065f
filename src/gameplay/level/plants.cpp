// The straw loops of the plant builder.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_straw_0() {}

void Frame5::loop_straw_1() {}
