// What a frame does with a picture set that cannot show the game: the error
// screen with one text, whether the start-up check found the set damaged or a
// frame's preload found a picture of it that does not decode. Depends on
// runtime/frame.h and graphics/image_table.h.
#pragma once

#include "runtime/frame.h"

// The error screen's text for a picture set that cannot show the game.
inline constexpr const char* kPicturesDamaged = "World/Sprites.dat or its table is damaged!";

// Sends the frame to the error screen with kPicturesDamaged.
void leave_for_damaged_pictures(Frame& frame);

// The frame's start-up preload (preload_frame_images). When a picture of it
// does not decode, the frame is sent to the error screen, which it reaches
// before its first tick, and false is returned: the caller builds nothing.
bool preload_or_leave(Frame& frame);
