// The first tick of a visit: random seed, save slot or the world's default save, player position,
// channel volumes, ambiance files and holders. Blocks and loops of Frame5; their events are not
// written yet.
#include "gameplay/frame5.h"

void Frame5::block_first_tick() {}
