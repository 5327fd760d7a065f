// The builder's block of category 9: lights and fog, slopes, spikes and markers.
// Its events are not written yet; the block opens and closes around it.
#include "gameplay/frame5.h"

void Frame5::builder_markers() {}
