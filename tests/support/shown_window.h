// What the X server shows of the program's window, for the gl tests that
// check the present: read through a connection of its own, once the GL
// context's connection has been synced (so every copy into the window is
// done).
#pragma once

#include <cstdint>
#include <vector>

// The pixels of the display's one mapped top-level window of width x height,
// in glReadPixels' GL_RGBA byte order with the bottom row first, opaque; empty
// when there is no such window or it cannot be read.
std::vector<uint32_t> read_shown_window(int width, int height);

// Paints the window black from that connection, behind the program's back,
// and has the server tell the program its window was uncovered (an expose),
// which the program's next poll of its events reads; false when there is no
// such window.
bool cover_and_uncover_window(int width, int height);

// Moves the pointer to a point of the screen from a connection of its own (as
// another program or the player moves it), then presses and releases the
// first button there when `click` is set; the program's next poll of its
// events reads what that sent its window. False without a display.
bool move_pointer_on_screen(int x, int y, bool click = false);
