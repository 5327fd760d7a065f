// Level-object behaviours: sine rotators, glows, fogs, fireflies, altar pictures, bubbles, waves,
// glimmers, distortions, effects, people, step smoke and birds. Blocks and loops of Frame5; their
// events are not written yet.
#include "gameplay/frame5.h"

void Frame5::block_level_objects() {}
