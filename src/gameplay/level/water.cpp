// The water builder: the block of category 6 and the surface effect loop.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_surface_effect() {}

void Frame5::builder_water() {}
