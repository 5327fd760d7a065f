// The items of the current map group that the builder and the teleporters
// read at run time, each with its fall-back for a missing value and what the
// game does with a value it cannot use (frames/level_items.h tells which values
// those are). Depends on the frame's Level Ini, global values and The Alchemist.
#pragma once

#include <string>

class Frame;

// The map's "Water Type" from Level Ini's current group: 0 when missing or
// not a number; a number below 0 or above 2 prints one line and gives 0.
double water_type(Frame& frame);

// Where the map's teleporters send the alchemist: map column and row (global
// values 0 and 1) and the pixel position (cell × 32 + 16, truncated), or why
// they cannot.
struct TeleportTarget {
    double map_x, map_y;
    int x, y;
    std::string fault;  // "" when the destination can be used
};
// The destination from the four teleport items, each missing or non-numeric
// one defaulting to the current map or the alchemist's current cell. A map
// that the level data does not hold, or a cell outside 0..24 by 0..15, gives
// the fault (frames/level_items.h); it prints nothing.
TeleportTarget teleport_target(Frame& frame);
