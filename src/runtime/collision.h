// Collision shapes: a box with an optional pixel test. Boxes are half-open
// (x1 <= x < x2, y1 <= y < y2), so boxes that only touch along an edge do not
// collide. Each object kind supplies its own shape (sprites and pictures a
// transformed pixel shape, texts a plain box); the mouse is a one-pixel point
// and a paste background's obstacles are a byte mask. collide_shapes tests two.
#pragma once

#include <cstdint>

class CollisionBase {
public:
    virtual ~CollisionBase() = default;

    // The shape's box, half-open. The base shape is an empty box at the origin.
    virtual void get_box(int& x1, int& y1, int& x2, int& y2) const;
    // Whether the pixel at (x, y), relative to the box's top-left, is solid.
    virtual bool test_pixel(int x, int y) const;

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
