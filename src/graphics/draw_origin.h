// The draw origin: where the (0, 0) of the layer being drawn lies on the
// target. The frame sets it before each layer, which also loads that
// translation into the modelview matrix, and pictures ask it whether their
// texels will land one to one on whole pixels: there nearest sampling shows
// exactly the texels, as linear filtering does, at about two thirds of its
// cost on a software renderer. (0, 0) until set. Depends on OpenGL.
#pragma once

// Loads the modelview matrix with the translation (x, y) and remembers it.
void set_draw_origin(double x, double y);

// Whether the point (x, y) of the current layer falls on a pixel corner of the
// target, the origin's translation included.
bool on_whole_pixel(double x, double y);
