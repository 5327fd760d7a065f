// Collision shapes: a box with an optional pixel test. Boxes are half-open
// (x1 <= x < x2, y1 <= y < y2), so boxes that only touch along an edge do not
// collide. Each object kind supplies its own shape (sprites and pictures a
// transformed pixel shape, texts a plain box); the mouse is a one-pixel point
// and a paste background's obstacles are a byte mask. collide_shapes tests two:
// pixel by pixel, or, where shapes keep their solid points as a BitMask, 64
// points at a time (both with masks) or only at the solid points of the one
// with a mask, with the same answer in every case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Points of a box as rows of bits: bit (x & 63) of word (x >> 6) of row y is
// the point (x, y) from the box's top-left. Each row ends with one clear word
// more than its points need, so 64 points from any column of a row are read
// with two word loads, and the points past the width are clear.
struct BitMask {
    // A w x h mask with every point clear.
    void reset(int w, int h);
    uint64_t* row(int y) { return words.data() + static_cast<std::size_t>(y) * stride; }
    const uint64_t* row(int y) const { return words.data() + static_cast<std::size_t>(y) * stride; }
    bool test(int x, int y) const { return (row(y)[x >> 6] >> (x & 63)) & 1; }
    // Sets the points x1 <= x < x2 of row y.
    void set_span(int y, int x1, int x2);
    // The 64 points of a row from column x on (0 <= x < width), the first in
    // the lowest bit.
    static uint64_t bits_from(const uint64_t* row, int x) {
        const uint64_t* p = row + (x >> 6);
        const int shift = x & 63;
        // (p[1] << 1) << (63 - shift) is p[1] << (64 - shift), and 0 for shift 0.
        return (p[0] >> shift) | ((p[1] << 1) << (63 - shift));
    }

    int width = 0, height = 0;
    int stride = 0;  // words per row
    std::vector<uint64_t> words;
};

class CollisionBase {
public:
    virtual ~CollisionBase() = default;

    // The shape's box, half-open. The base shape is an empty box at the origin.
    virtual void get_box(int& x1, int& y1, int& x2, int& y2) const;
    // Whether the pixel at (x, y), relative to the box's top-left, is solid.
    virtual bool test_pixel(int x, int y) const;

    // The shape's solid points over its whole box as a BitMask, each as
    // test_pixel answers it for the current box-only flag; null when it has
    // none. Without make, only a mask kept from earlier tests is given; with
    // make, one is made when none is kept.
    virtual const BitMask* bit_mask(bool make) const;
    // Whether the shape keeps a mask, or making one would pay by now. Masks are
    // made only in tests that would scan at least kPointsWorthAMask points, so
    // a point test never makes a sprite build its mask.
    virtual bool offers_bit_mask() const { return false; }
    static constexpr int kPointsWorthAMask = 64;

    // When both shapes of a test have it, overlapping boxes are enough.
    bool box_only = false;
};

// One pixel at (x, y).
class PointCollision : public CollisionBase {
public:
    PointCollision(int px, int py) : x(px), y(py) {}

    void get_box(int& x1, int& y1, int& x2, int& y2) const override;
    bool test_pixel(int, int) const override { return true; }

    int x, y;
};

// A byte mask covering the box (x1, y1, x2, y2), row-major; a non-zero byte is
// solid. The mask is not owned and must hold (x2 - x1) * (y2 - y1) bytes.
class MaskCollision : public CollisionBase {
public:
    MaskCollision(const uint8_t* mask_bytes, int left, int top, int right, int bottom)
        : mask(mask_bytes), x1(left), y1(top), x2(right), y2(bottom) {}

    void get_box(int& left, int& top, int& right, int& bottom) const override;
    bool test_pixel(int x, int y) const override;

    const uint8_t* mask;
    int x1, y1, x2, y2;
};

// True when the boxes overlap and, unless both shapes are box-only, some pixel
// of the intersection is solid in both. A missing shape never collides.
bool collide_shapes(const CollisionBase* a, const CollisionBase* b);
