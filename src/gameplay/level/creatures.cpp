// The builder's block of category 5: fireflies, walkers, birds and exploders.
// Its events are not written yet; the block opens and closes around it.
#include "gameplay/frame5.h"

void Frame5::builder_creatures() {}
