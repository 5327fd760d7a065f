// The builder's block of category 7: the tile characters that are neither
// ground nor water. Its events are not written yet; the block opens and
// closes around it.
#include "gameplay/frame5.h"

void Frame5::builder_tiles() {}
