// The fade of the channel volumes at the win.
// Blocks and loops of Frame5; their events are not written yet.
#include "gameplay/frame5.h"

void Frame5::loop_store_channel_volume() {}

void Frame5::loop_fadeout_volumes() {}
