// An off-screen RGBA target for drawing tests. It is bound, cleared and given a
// pixel projection when made: y down like the game's frames, or y up. Pixels
// read back are counted the way the projection counts them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/color.h"
#include "graphics/render_target.h"

class GlTarget {
public:
    enum class Rows { Down, Up };

    GlTarget(int width, int height, Rows rows = Rows::Down, Color clear = Color(0, 0, 0, 0));
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    bool complete() const;
    // Red, green, blue and alpha of the pixel at (x, y).
    std::array<uint8_t, 4> pixel(int x, int y) const;
    // Every pixel, four bytes each, row by row in the projection's order.
    std::vector<uint8_t> rgba() const;

    const int width, height;
    const Rows rows;
    const RenderTarget target;
};
