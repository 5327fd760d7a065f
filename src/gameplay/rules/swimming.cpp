// Swimming: turning, strokes and leaving the water.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_swimming() {}
