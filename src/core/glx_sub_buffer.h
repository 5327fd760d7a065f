// The GLX copy of a part of the current context's back buffer into its
// window, where the driver has it (Mesa's drivers do). Apart from the window
// code, because the X headers name a type Window.
#pragma once

// Looks the copy up for the current context; true when its display has it.
bool find_sub_buffer_copy();

// Copies the box (rows counted from the bottom) of the current drawable's back
// buffer into its window, leaving the back buffer as it is. Only after
// find_sub_buffer_copy returned true.
void copy_sub_buffer(int x, int y, int width, int height);
