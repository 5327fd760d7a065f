// Collision shapes and the test between two of them; see collision.h.
#include "runtime/collision.h"

#include <algorithm>
#include <bit>

void BitMask::reset(int w, int h) {
    width = w;
    height = h;
    stride = (w + 63) / 64 + 1;
    words.assign(static_cast<std::size_t>(stride) * static_cast<std::size_t>(h), 0);
}

void BitMask::set_span(int y, int x1, int x2) {
    if (x1 >= x2) {
        return;
    }
    uint64_t* r = row(y);
    const int first = x1 >> 6;
    const int last = (x2 - 1) >> 6;
    const uint64_t head = ~uint64_t{0} << (x1 & 63);
    const uint64_t tail = ~uint64_t{0} >> (63 - ((x2 - 1) & 63));
    if (first == last) {
        r[first] |= head & tail;
        return;
    }
    r[first] |= head;
    for (int k = first + 1; k < last; ++k) {
        r[k] = ~uint64_t{0};
    }
    r[last] |= tail;
}

namespace {

// Whether the w x h points from (xa, ya) of mask a and from (xb, yb) of mask b
// have a solid point in common, 64 points at a time. The intersection ends at
// the right edge of one of the two boxes, and the points past a mask's width
// are clear, so the last words of a row need no trimming.
bool masks_meet(const BitMask& a, int xa, int ya, const BitMask& b, int xb, int yb, int w, int h) {
    for (int j = 0; j < h; ++j) {
        const uint64_t* ra = a.row(ya + j);
        const uint64_t* rb = b.row(yb + j);
        for (int k = 0; k < w; k += 64) {
            if ((BitMask::bits_from(ra, xa + k) & BitMask::bits_from(rb, xb + k)) != 0) {
                return true;
            }
        }
    }
    return false;
}

// Whether some solid point among the w x h points from (xm, ym) of the mask
// is solid in the other shape at the same place, (xo, yo) being the first
// point in the other shape's box. The other shape is asked only there.
bool mask_meets_shape(const BitMask& mask, int xm, int ym, const CollisionBase& other, int xo,
                      int yo, int w, int h) {
    for (int j = 0; j < h; ++j) {
        const uint64_t* row = mask.row(ym + j);
        for (int k = 0; k < w; k += 64) {
            uint64_t bits = BitMask::bits_from(row, xm + k);
            if (w - k < 64) {
                bits &= ~uint64_t{0} >> (64 - (w - k));
            }
            while (bits != 0) {
                const int i = std::countr_zero(bits);
                if (other.test_pixel(xo + k + i, yo + j)) {
                    return true;
                }
                bits &= bits - 1;
            }
        }
    }
    return false;
}

// The shape's mask when it covers its box (x1, y1, x2, y2), else null.
const BitMask* covering_mask(const CollisionBase& shape, bool make, int x1, int y1, int x2,
                             int y2) {
    const BitMask* mask = shape.bit_mask(make);
    if (mask != nullptr && mask->width == static_cast<int64_t>(x2) - x1 &&
        mask->height == static_cast<int64_t>(y2) - y1) {
        return mask;
    }
    return nullptr;
}

}  // namespace

void CollisionBase::get_box(int& x1, int& y1, int& x2, int& y2) const {
    x1 = y1 = x2 = y2 = 0;
}

bool CollisionBase::test_pixel(int, int) const {
    return true;
}

const BitMask* CollisionBase::bit_mask(bool) const {
    return nullptr;
}

void PointCollision::get_box(int& x1, int& y1, int& x2, int& y2) const {
    x1 = x;
    y1 = y;
    x2 = x + 1;
    y2 = y + 1;
}

void MaskCollision::get_box(int& left, int& top, int& right, int& bottom) const {
    left = x1;
    top = y1;
    right = x2;
    bottom = y2;
}

bool MaskCollision::test_pixel(int x, int y) const {
    return mask[x + y * (x2 - x1)] != 0;
}

bool collide_shapes(const CollisionBase* a, const CollisionBase* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    int ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
    a->get_box(ax1, ay1, ax2, ay2);
    b->get_box(bx1, by1, bx2, by2);
    if (!(ax2 > bx1 && ay2 > by1 && ax1 < bx2 && ay1 < by2)) {
        return false;
    }
    if (a->box_only && b->box_only) {
        return true;
    }
    const int left = std::max(ax1, bx1);
    const int top = std::max(ay1, by1);
    const int right = std::min(ax2, bx2);
    const int bottom = std::min(ay2, by2);
    const bool long_scan =
        (static_cast<int64_t>(right) - left) * (static_cast<int64_t>(bottom) - top) >=
        CollisionBase::kPointsWorthAMask;
    const BitMask* ma = covering_mask(*a, long_scan && a->offers_bit_mask(), ax1, ay1, ax2, ay2);
    const BitMask* mb = covering_mask(*b, long_scan && b->offers_bit_mask(), bx1, by1, bx2, by2);
    if (ma != nullptr && mb != nullptr) {
        return masks_meet(*ma, left - ax1, top - ay1, *mb, left - bx1, top - by1, right - left,
                          bottom - top);
    }
    if (ma != nullptr) {
        return mask_meets_shape(*ma, left - ax1, top - ay1, *b, left - bx1, top - by1, right - left,
                                bottom - top);
    }
    if (mb != nullptr) {
        return mask_meets_shape(*mb, left - bx1, top - by1, *a, left - ax1, top - ay1, right - left,
                                bottom - top);
    }
    for (int i = 0; i < right - left; ++i) {
        for (int j = 0; j < bottom - top; ++j) {
            const bool pa = a->test_pixel(left - ax1 + i, top - ay1 + j);
            const bool pb = b->test_pixel(left - bx1 + i, top - by1 + j);
            if (pa && pb) {
                return true;
            }
        }
    }
    return false;
}
