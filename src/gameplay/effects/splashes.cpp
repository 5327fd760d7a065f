// Splashes when the Alchemist enters or leaves water, and the water-surface effect.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_splashes() {}

void Frame5::loop_water_surface_effect() {}
