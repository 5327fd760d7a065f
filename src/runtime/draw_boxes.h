// The box algebra of the redraw (runtime/redraw.h): boxes on the frame's
// target in pixels, their union cut into boxes that do not meet, and boxes
// that meet joined where the box that holds both costs few more pixels.
// Plain arithmetic, no GL. Depends on graphics/render_target.h (PixelBox).
#pragma once

#include <vector>

#include "graphics/render_target.h"

// A box on the target, end exclusive, in pixels (fractions allowed until it
// is rounded out to whole pixels). The default box is empty.
struct TargetBox {
    // Past any place a draw can reach.
    static constexpr double kEverywhere = 1e18;

    double left = kEverywhere, top = kEverywhere;
    double right = -kEverywhere, bottom = -kEverywhere;

    static TargetBox of(const PixelBox& box);

    bool empty() const { return left >= right || top >= bottom; }
    // Grows to hold the box. An empty box holds no pixel, wherever it lies (a
    // draw that draws nothing tells a box of none at the origin).
    void add(const TargetBox& box);
    bool meets(const TargetBox& box) const {
        return box.left < right && left < box.right && box.top < bottom && top < box.bottom;
    }
    // Whether every pixel of the other box lies in this one.
    bool holds(const TargetBox& box) const {
        return box.empty() ||
               (left <= box.left && box.right <= right && top <= box.top && box.bottom <= bottom);
    }
    // The part of this box that lies in the other.
    TargetBox inside(const TargetBox& other) const;
    // Grown by the margins on each side.
    TargetBox grown(double across, double down) const;
    double area() const { return empty() ? 0 : (right - left) * (bottom - top); }
    // The box on the target, rounded out to whole pixels and clamped to the
    // logical screen.
    TargetBox on_target() const;
};

// Whether any of the boxes meets the box.
bool any_meets(const std::vector<TargetBox>& boxes, const TargetBox& box);

// The union of the boxes (whole pixels) as boxes that do not meet: the rows
// cut into bands where a box starts or ends, each band's spans joined, and a
// band's span continued from the band above when it is the same.
std::vector<PixelBox> disjoint_boxes(const std::vector<TargetBox>& boxes);

// Two boxes that meet are joined into the box that holds both wherever that
// adds at most this many pixels to the two: each box drawn costs a pass over
// the draws that meet it, and the thin boxes that two boxes crossing at a
// corner leave cost more passes than pixels. 4096 is a 64 x 64 square, about
// what one more pass over a busy map's draws costs in pixels shaded.
inline constexpr double kJoinedPixels = 4096;

// Joins boxes that meet while the join adds at most kJoinedPixels.
void join_near_boxes(std::vector<TargetBox>& boxes);
