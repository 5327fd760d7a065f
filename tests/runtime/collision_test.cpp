// Collision shapes: half-open boxes, box-only pairs, pixel masks and points,
// and the word-wise test of shapes that show their points as bit masks.
#include "runtime/collision.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <utility>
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

// A box whose solid points are a bit mask, answered point by point too. It
// keeps its mask, or offers to make one, as a test sets it, and counts what
// collide_shapes asks of it.
struct BitShape : CollisionBase {
    BitShape(int left, int top, int w, int h) : x1(left), y1(top) { mask.reset(w, h); }
    void get_box(int& l, int& t, int& r, int& b) const override {
        l = x1;
        t = y1;
        r = x1 + mask.width;
        b = y1 + mask.height;
    }
    bool test_pixel(int x, int y) const override {
        ++pixel_calls;
        if (x < 0 || x >= mask.width || y < 0 || y >= mask.height) {
            ADD_FAILURE() << "asked outside the box: " << x << "," << y;
            return false;
        }
        return mask.test(x, y);
    }
    const BitMask* bit_mask(bool make) const override {
        if (kept) {
            return &mask;
        }
        if (make) {
            ++masks_made;
            return &mask;
        }
        return nullptr;
    }
    bool offers_bit_mask() const override { return kept || pays; }
    int x1, y1;
    BitMask mask;
    bool kept = false, pays = false;
    mutable int pixel_calls = 0, masks_made = 0;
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

TEST(CollisionTest, MaskTestsGiveThePixelScansAnswer) {
    // Shapes up to 150 points wide (rows of one to three words) with some
    // solid runs and points, at offsets that put either shape first and cut
    // rows anywhere within a word; each pair tested with neither, one or both
    // shapes showing a mask.
    std::mt19937 random(7);
    const auto pick = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    const auto fill = [&](BitShape& shape) {
        const int w = shape.mask.width;
        for (int n = pick(0, 3 * shape.mask.height); n > 0; --n) {
            const int x = pick(0, w - 1);
            shape.mask.set_span(pick(0, shape.mask.height - 1), x, pick(x, w));
        }
    };
    int hits = 0, misses = 0;
    for (int round = 0; round < 3000; ++round) {
        BitShape a(pick(-100, 100), pick(-10, 10), pick(1, 150), pick(1, 12));
        const int w = pick(1, 150), h = pick(1, 12);
        // Mostly overlapping boxes, now and then boxes that only touch.
        BitShape b(a.x1 + pick(-w, a.mask.width), a.y1 + pick(-h, a.mask.height), w, h);
        fill(a);
        fill(b);
        a.box_only = pick(0, 3) == 0;
        b.box_only = pick(0, 3) == 0;
        const bool scanned = collide_shapes(&a, &b);
        for (const auto& [kept_a, kept_b] : {std::pair{true, true}, {true, false}, {false, true}}) {
            a.kept = kept_a;
            b.kept = kept_b;
            a.pixel_calls = b.pixel_calls = 0;
            EXPECT_EQ(collide_shapes(&a, &b), scanned) << "round " << round;
            EXPECT_EQ(collide_shapes(&b, &a), scanned) << "round " << round;
            EXPECT_EQ(a.pixel_calls * kept_a + b.pixel_calls * kept_b, 0)
                << "a shape with a mask is not asked pixel by pixel";
        }
        (scanned ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 300);
    EXPECT_GT(misses, 300);
}

TEST(CollisionTest, MasksAreMadeOnlyForLongScans) {
    // A shape whose mask would pay, against a point, a short overlap (30
    // points) and a long one (210 points) with shapes that keep no mask.
    BitShape shape(0, 0, 70, 3);
    shape.mask.set_span(1, 65, 66);
    shape.pays = true;
    PointCollision point(65, 1);
    point.box_only = true;
    BitShape short_overlap(60, 0, 10, 3);
    short_overlap.mask.set_span(1, 0, 10);
    BitShape long_overlap(0, 0, 70, 3);
    long_overlap.mask.set_span(1, 0, 70);

    EXPECT_TRUE(collide_shapes(&point, &shape));
    EXPECT_TRUE(collide_shapes(&shape, &short_overlap));
    EXPECT_EQ(shape.masks_made, 0);
    EXPECT_GT(shape.pixel_calls, 0);

    shape.pixel_calls = 0;
    EXPECT_TRUE(collide_shapes(&long_overlap, &shape));
    EXPECT_EQ(shape.masks_made, 1);
    EXPECT_EQ(shape.pixel_calls, 0);
    EXPECT_EQ(long_overlap.pixel_calls, 1) << "asked at the mask's one solid point";

    shape.box_only = long_overlap.box_only = true;
    EXPECT_TRUE(collide_shapes(&shape, &long_overlap)) << "box-only pairs meet by their boxes";
    EXPECT_EQ(shape.masks_made, 1);
}

}  // namespace
