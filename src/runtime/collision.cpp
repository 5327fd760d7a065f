// Collision shapes and the test between two of them; see collision.h.
#include "runtime/collision.h"

#include <algorithm>

void CollisionBase::get_box(int& x1, int& y1, int& x2, int& y2) const {
    x1 = y1 = x2 = y2 = 0;
}

bool CollisionBase::test_pixel(int, int) const {
    return true;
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
