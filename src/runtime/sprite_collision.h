// SpriteCollision: the shape of a sprite or picture that can be rotated and
// scaled. It keeps the picture shown, the angle and the two scales, and
// recomputes the transform (bounds, box size and hot spot in the box) only when
// one of them changes, so collision tests only read ready numbers. All
// transform arithmetic is double precision, products formed left to right, and
// every conversion to an int truncates toward zero: the boxes and hot spots are
// exactly those integers. For the tests of collide_shapes it can keep its
// solid points as a BitMask, made once the pixel tests since the last change of
// the transform have asked about half as many points as the mask holds (and
// then only in a test that scans many points), so a shape whose transform
// changes before every test, or that only meets the mouse, never pays for one.
// Depends on runtime/collision.h and graphics/image.h.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "runtime/collision.h"

class FrameObject;
class Image;

// Bounds of a w x h picture scaled by (sx, sy) and rotated (cos c, sin s) about
// its top-left corner, which stays at the origin and is part of the bounds.
struct RotatedBounds {
    int min_x, min_y, max_x, max_y;
    bool operator==(const RotatedBounds&) const = default;
};
RotatedBounds rotated_bounds(int w, int h, double c, double s, double sx, double sy);

class SpriteCollision : public CollisionBase {
public:
    explicit SpriteCollision(FrameObject* owner_object) : owner(owner_object) {}

    // Box in frame coordinates, the hot spot at the owner's position; an empty
    // box at the owner's position while there is no picture.
    void get_box(int& x1, int& y1, int& x2, int& y2) const override;
    // Whether (x, y), counted from the box's top-left, is solid: inside the
    // (transformed) picture and, unless box-only, on a pixel with alpha.
    bool test_pixel(int x, int y) const override;
    // The mask for the current box-only flag (made now when make is set and
    // none is kept); null while there is no picture and for boxes of more
    // than a million points.
    const BitMask* bit_mask(bool make) const override;
    // True while the mask for the current box-only flag is kept, or once it
    // would pay to make it.
    bool offers_bit_mask() const override;

    // Recomputes the transform from the picture, angle and scales; nothing
    // while there is no picture. Kept answers and masks are dropped: call it
    // after any change of the picture, its pixels, the angle or the scales.
    void update_transform();
    // A point of the picture (from its top-left corner) mapped into the box.
    void transform_point(int px, int py, int& out_x, int& out_y) const;

    FrameObject* owner;
    Image* picture = nullptr;  // not owned
    double angle = 0.0;        // degrees
    double x_scale = 1.0, y_scale = 1.0;
    bool transformed = false;  // a scale differs from 1 or the angle from 0
    double cos_angle = 1.0, sin_angle = 0.0;
    int min_x = 0, min_y = 0, max_x = 0, max_y = 0;
    int width = 0, height = 0;
    int hot_x = 0, hot_y = 0;  // hot spot within the box

private:
    // A transformed point of the box: bit 0 set (solved), bit 1 inside the
    // turned picture, bit 2 on a pixel with alpha.
    uint8_t solve(int x, int y) const;
    // False for a zero or not-a-number scale, which the inverse transform
    // cannot divide by: such a shape has no solid point.
    bool has_solid_points() const {
        return x_scale != 0.0 && y_scale != 0.0 && !std::isnan(x_scale) && !std::isnan(y_scale);
    }
    // Numerators of the inverse transform at the box point (bx, by) counted
    // from the transformed origin: u = T(u_numerator / x scale), v likewise.
    double u_numerator(double bx, double by) const { return bx * cos_angle - by * sin_angle; }
    double v_numerator(double bx, double by) const { return by * cos_angle + bx * sin_angle; }
    // Points of the box, or 0 when the box cannot have a mask.
    std::size_t mask_points() const;
    void build_mask(BitMask& mask, bool boxes) const;
    void build_turned_mask(BitMask& mask, bool boxes) const;

    // A mask per box-only flag (index 1 = box-only) and what it was made from.
    struct KeptMask {
        BitMask bits;
        bool ready = false;
        const Image* picture = nullptr;
        const uint32_t* pixels = nullptr;
    };
    mutable KeptMask masks_[2];
    // Pixel tests answered since the last update_transform.
    mutable std::size_t points_asked_ = 0;

    // Solved points of the transformed box, row-major; 0 = not asked yet. The
    // size is 0 until the first test after a change of the transform.
    mutable std::vector<uint8_t> answers_;
    mutable int answers_width_ = 0, answers_height_ = 0;
};
