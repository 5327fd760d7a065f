// Ground and air physics of the Alchemist: jumps, climbing, hanging, animations, run effects,
// footsteps, and entering the water. Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_physics() {}
