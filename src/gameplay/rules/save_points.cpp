// Save points and the save write from the touched container.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_save_points() {}

void Frame5::block_save_write() {}
