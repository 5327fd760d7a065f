// Collision shapes: half-open boxes, box-only pairs, pixel masks and points.
#include "runtime/collision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A mask shape that owns its bytes; solid pixels are given in frame coordinates.
struct OwnedMask {
    OwnedMask(int x1, int y1, int x2, int y2)
        : bytes(static_cast<size_t>((x2 - x1) * (y2 - y1)), 0),
          shape(bytes.data(), x1, y1, x2, y2) {}
    void set(int x, int y) {
        bytes[static_cast<size_t>((x - shape.x1) + (y - shape.y1) * (shape.x2 - shape.x1))] = 1;
    }
    void fill() { bytes.assign(bytes.size(), 1); }
    std::vector<uint8_t> bytes;
    MaskCollision shape;
};

// A box whose pixel test fails everywhere and counts its calls.
struct HollowBox : CollisionBase {
    HollowBox(int l, int t, int r, int b) : x1(l), y1(t), x2(r), y2(b) {}
    void get_box(int& l, int& t, int& r, int& b) const override {
        l = x1;
        t = y1;
        r = x2;
        b = y2;
    }
    bool test_pixel(int, int) const override {
        ++calls;
        return false;
    }
    int x1, y1, x2, y2;
    mutable int calls = 0;
};

TEST(CollisionTest, BoxesThatOnlyTouchDoNotCollide) {
    struct Case {
        int ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
        bool expected;
    };
    const Case cases[] = {
        {0, 0, 10, 10, 10, 0, 20, 10, false},   // touching on the right edge
        {0, 0, 10, 10, 0, 10, 10, 20, false},   // touching below
        {0, 0, 10, 10, -10, 0, 0, 10, false},   // touching on the left edge
        {0, 0, 10, 10, 9, 9, 20, 20, true},     // one pixel shared
        {0, 0, 10, 10, 2, 2, 3, 3, true},       // inside
        {0, 0, 10, 10, 20, 20, 30, 30, false},  // apart
    };
    for (const Case& c : cases) {
        OwnedMask a(c.ax1, c.ay1, c.ax2, c.ay2);
        OwnedMask b(c.bx1, c.by1, c.bx2, c.by2);
        a.fill();
        b.fill();
        EXPECT_EQ(collide_shapes(&a.shape, &b.shape), c.expected) << "pixels, case " << &c - cases;
        a.shape.box_only = b.shape.box_only = true;
        EXPECT_EQ(collide_shapes(&a.shape, &b.shape), c.expected) << "boxes, case " << &c - cases;
    }
}

TEST(CollisionTest, PixelsDecideWithinTheIntersection) {
    OwnedMask a(0, 0, 10, 10);
    OwnedMask b(9, 9, 20, 20);
    EXPECT_FALSE(collide_shapes(&a.shape, &b.shape));
    a.set(9, 9);
    EXPECT_FALSE(collide_shapes(&a.shape, &b.shape)) << "only one of the two pixels is set";
    b.set(9, 9);
    EXPECT_TRUE(collide_shapes(&a.shape, &b.shape));
    EXPECT_TRUE(collide_shapes(&b.shape, &a.shape));

    // Solid pixels at different places of the overlap do not meet.
    OwnedMask c(0, 0, 4, 4);
    OwnedMask d(2, 0, 6, 4);
    c.set(2, 1);
    d.set(3, 1);
    d.set(2, 2);
    EXPECT_FALSE(collide_shapes(&c.shape, &d.shape));
    d.set(2, 1);
    EXPECT_TRUE(collide_shapes(&c.shape, &d.shape));
}

TEST(CollisionTest, BoxOnlyNeedsBothFlags) {
    HollowBox a(0, 0, 10, 10);
    HollowBox b(5, 5, 15, 15);
    a.box_only = true;
    EXPECT_FALSE(collide_shapes(&a, &b));
    EXPECT_GT(a.calls, 0);
    a.calls = b.calls = 0;
    b.box_only = true;
    EXPECT_TRUE(collide_shapes(&a, &b));
    EXPECT_EQ(a.calls + b.calls, 0) << "box-only pairs never test pixels";
}

TEST(CollisionTest, PointAgainstMask) {
    OwnedMask mask(-32, -32, 32, 32);
    mask.set(5, -7);
    struct Case {
        int x, y;
        bool box_only, expected;
    };
    const Case cases[] = {
        {5, -7, true, true},   {5, -7, false, true}, {6, -7, true, false},
        {5, -6, false, false}, {32, 0, true, false}, {-33, 0, true, false},
    };
    for (const Case& c : cases) {
        PointCollision point(c.x, c.y);
        point.box_only = c.box_only;
        EXPECT_EQ(collide_shapes(&point, &mask.shape), c.expected) << c.x << "," << c.y;
    }
    int x1, y1, x2, y2;
    PointCollision(3, 4).get_box(x1, y1, x2, y2);
    EXPECT_EQ((std::vector<int>{x1, y1, x2, y2}), (std::vector<int>{3, 4, 4, 5}));
}

TEST(CollisionTest, MissingOrEmptyShapesNeverCollide) {
    OwnedMask mask(-5, -5, 5, 5);
    mask.fill();
    CollisionBase empty;
    EXPECT_FALSE(collide_shapes(nullptr, &mask.shape));
    EXPECT_FALSE(collide_shapes(&mask.shape, nullptr));
    EXPECT_FALSE(collide_shapes(&empty, &mask.shape));
}

}  // namespace
