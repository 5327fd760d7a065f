// The draw origin; see draw_origin.h.
#include "graphics/draw_origin.h"

#include <GL/glew.h>

#include <cmath>

namespace {

// Kept so on_whole_pixel can add the loaded translation to a point: origin 0.5 and point 2.5 give
// 3.0, a whole pixel.
double origin_x = 0.0;
double origin_y = 0.0;

bool whole(double v) {
    return std::isfinite(v) && v == std::floor(v);
}

}  // namespace

void set_draw_origin(double x, double y) {
    origin_x = x;
    origin_y = y;
    // Identity first, so each call replaces the previous translation instead of adding to it.
    glLoadIdentity();
    glTranslated(x, y, 0.0);
}

bool on_whole_pixel(double x, double y) {
    return whole(origin_x + x) && whole(origin_y + y);
}
