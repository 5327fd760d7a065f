// The ambiance channels loop.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_ambiance() {}
