// The sprite transform: boxes and hot spots of rotated and scaled pictures,
// pixel tests through the transform, the bit masks kept for sprite pairs, the
// action point and the angle's wrap.
#include "runtime/sprite_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "runtime/active.h"
#include "support/output_capture.h"
#include "support/test_image.h"

namespace {

// Frame points at which a one-pixel probe hits the shape.
std::vector<std::pair<int, int>> hits(const SpriteCollision& shape) {
    int x1, y1, x2, y2;
    shape.get_box(x1, y1, x2, y2);
    std::vector<std::pair<int, int>> found;
    for (int y = y1 - 2; y < y2 + 2; ++y) {
        for (int x = x1 - 2; x < x2 + 2; ++x) {
            PointCollision probe(x, y);
            if (collide_shapes(&probe, &shape)) {
                found.emplace_back(x, y);
            }
        }
    }
    return found;
}

TEST(SpriteTransformTest, BoxesAndHotSpotsAreTheTruncatedTransform) {
    struct Case {
        int w, h, hot_x, hot_y;
        double angle, sx, sy;
        int box_w, box_h, hot_x2, hot_y2;
    } cases[] = {
        // The hot spot lands on 6, not 5: -4.999999999999999 truncates to -4.
        {10, 20, 5, 10, 90, 1, 1, 20, 10, 10, 6},   {10, 20, 5, 10, 180, 1, 1, 10, 20, 6, 10},
        {32, 32, 16, 16, 45, 1, 1, 45, 44, 22, 22}, {10, 20, 5, 10, 0, 2, 2, 20, 40, 10, 20},
        {10, 20, 5, 10, 0, 0, 1, 0, 20, 0, 10},     {10, 20, 5, 10, 0, 1, 1, 10, 20, 5, 10},
    };
    for (const Case& c : cases) {
        TestImage picture(c.w, c.h, rgba(255, 255, 255, 255), c.hot_x, c.hot_y);
        FrameObject owner("owner", 100, 50, 1);
        SpriteCollision shape(&owner);
        shape.picture = picture.get();
        shape.angle = c.angle;
        shape.x_scale = c.sx;
        shape.y_scale = c.sy;
        shape.update_transform();
        int x1, y1, x2, y2;
        shape.get_box(x1, y1, x2, y2);
        EXPECT_EQ(x2 - x1, c.box_w) << c.angle;
        EXPECT_EQ(y2 - y1, c.box_h) << c.angle;
        EXPECT_EQ(100 - x1, c.hot_x2) << c.angle;
        EXPECT_EQ(50 - y1, c.hot_y2) << c.angle;
    }

    EXPECT_EQ(rotated_bounds(10, 20, 6.123233995736766e-17, 1.0, 1, 1),
              (RotatedBounds{0, -10, 20, 0}));
    EXPECT_EQ(rotated_bounds(10, 20, -1.0, 1.2246467991473532e-16, 1, 1),
              (RotatedBounds{-10, -20, 0, 0}));
}

TEST(SpriteTransformTest, PixelTestsFollowTheTransformedPicture) {
    // One opaque pixel at (2, 3) of a 10x20 picture whose hot spot is at
    // (100, 50) in the frame.
    TestImage picture(10, 20, rgba(255, 255, 255, 0), 5, 10);
    picture.set(2, 3, rgba(255, 255, 255, 255));
    FrameObject owner("owner", 100, 50, 1);
    SpriteCollision shape(&owner);
    shape.picture = picture.get();
    shape.update_transform();

    using Hits = std::vector<std::pair<int, int>>;
    EXPECT_EQ(hits(shape), (Hits{{97, 43}}));

    shape.angle = 90;  // counter-clockwise on screen
    shape.update_transform();
    EXPECT_EQ(hits(shape), (Hits{{93, 52}}));

    shape.x_scale = shape.y_scale = 2;
    shape.update_transform();
    EXPECT_EQ(hits(shape), (Hits{{86, 54}, {87, 54}, {86, 55}, {87, 55}}));
    // The same transform read as a box-only shape, and back.
    shape.box_only = true;
    EXPECT_EQ(hits(shape).size(), 40u * 19u)
        << "the turned picture, but for one truncated edge row";
    shape.box_only = false;
    EXPECT_EQ(hits(shape).size(), 4u);

    // Box-only: the whole picture is solid, but not the corners of the box
    // that lie outside the rotated picture.
    shape.box_only = true;
    shape.angle = 45;
    shape.x_scale = shape.y_scale = 1;
    shape.update_transform();
    int x1, y1, x2, y2;
    shape.get_box(x1, y1, x2, y2);
    PointCollision corner(x1, y1);
    PointCollision centre((x1 + x2) / 2, (y1 + y2) / 2);
    EXPECT_FALSE(collide_shapes(&corner, &shape));
    EXPECT_TRUE(collide_shapes(&centre, &shape));
}

TEST(SpriteTransformTest, FlattenedSpritesHaveNoSolidPixels) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double angle, sx, sy;
    } cases[] = {{30, 1, 0}, {30, 0, 1}, {30, nan, 1}, {30, 1, nan}};
    std::vector<uint8_t> solid(400 * 400, 1);
    MaskCollision everything(solid.data(), -100, -100, 300, 300);
    for (const Case& c : cases) {
        TestImage picture(10, 20, rgba(255, 255, 255, 255), 5, 10);
        FrameObject owner("owner", 100, 50, 1);
        SpriteCollision shape(&owner);
        shape.picture = picture.get();
        shape.angle = c.angle;
        shape.x_scale = c.sx;
        shape.y_scale = c.sy;
        shape.update_transform();
        int x1, y1, x2, y2;
        shape.get_box(x1, y1, x2, y2);
        ASSERT_TRUE(x2 > x1 && y2 > y1) << "the box alone would collide";
        EXPECT_FALSE(collide_shapes(&shape, &everything)) << c.angle << " " << c.sx << " " << c.sy;
        EXPECT_FALSE(collide_shapes(&everything, &shape)) << c.angle << " " << c.sx << " " << c.sy;
    }
}

// A negative scale mirrors the picture about its hot spot by the transform's
// own formula; the one opaque pixel (2, 3) of the picture above lands on the
// mirrored frame point.
TEST(SpriteTransformTest, MirroredSpritesKeepTheirPixels) {
    using Hits = std::vector<std::pair<int, int>>;
    struct Case {
        double angle, sx, sy;
        Hits expected;
    } cases[] = {
        {0, -1, 1, {{103, 43}}},
        {0, 1, -1, {{97, 57}}},
        {0, -1, -1, {{103, 57}}},
        {0, -2, 2, {{105, 36}, {106, 36}, {105, 37}, {106, 37}}},
    };
    TestImage picture(10, 20, rgba(255, 255, 255, 0), 5, 10);
    picture.set(2, 3, rgba(255, 255, 255, 255));
    for (const Case& c : cases) {
        FrameObject owner("owner", 100, 50, 1);
        SpriteCollision shape(&owner);
        shape.picture = picture.get();
        shape.angle = c.angle;
        shape.x_scale = c.sx;
        shape.y_scale = c.sy;
        shape.update_transform();
        EXPECT_EQ(hits(shape), c.expected) << c.angle << " " << c.sx << " " << c.sy;
        shape.update_transform();
        ASSERT_NE(shape.bit_mask(true), nullptr);
        EXPECT_EQ(hits(shape), c.expected) << "through the mask, " << c.angle << " " << c.sx;
    }
}

// The answer of collide_shapes as a scan of the boxes' intersection, pixel by
// pixel, with no bit masks.
bool scanned_collision(const CollisionBase& a, const CollisionBase& b) {
    int ax1, ay1, ax2, ay2, bx1, by1, bx2, by2;
    a.get_box(ax1, ay1, ax2, ay2);
    b.get_box(bx1, by1, bx2, by2);
    if (!(ax2 > bx1 && ay2 > by1 && ax1 < bx2 && ay1 < by2)) {
        return false;
    }
    if (a.box_only && b.box_only) {
        return true;
    }
    for (int y = std::max(ay1, by1); y < std::min(ay2, by2); ++y) {
        for (int x = std::max(ax1, bx1); x < std::min(ax2, bx2); ++x) {
            if (a.test_pixel(x - ax1, y - ay1) && b.test_pixel(x - bx1, y - by1)) {
                return true;
            }
        }
    }
    return false;
}

// Random transforms, the turns and scales that meet edges exactly included:
// right angles, mirrored (negative) and flattened (0) scales, scales that
// divide evenly, and boxes either side of 64 points wide.
struct RandomSprites {
    std::mt19937 random{11};
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    double angle() {
        const double fixed[] = {0, 90, 180, 270, 45, 30, 359.5, 10.29998779296875};
        return pick(0, 2) == 0 ? std::uniform_real_distribution<double>(0, 360)(random)
                               : fixed[pick(0, 7)];
    }
    double scale() {
        const double fixed[] = {1, 1, 2, 0.5, 1.5, 0.75, 0.3, 3.25, 0, -1, -0.5};
        return pick(0, 3) == 0 ? std::uniform_real_distribution<double>(0.2, 2.5)(random)
                               : fixed[pick(0, 10)];
    }
    // A picture with a few opaque blobs and scattered points (alpha 1 to 255).
    std::unique_ptr<TestImage> picture() {
        const int w = pick(1, 48), h = pick(1, 48);
        auto image = std::make_unique<TestImage>(w, h, rgba(9, 9, 9, 0), pick(0, w), pick(0, h));
        for (int n = pick(0, 5); n > 0; --n) {
            const int cx = pick(0, w - 1), cy = pick(0, h - 1), r = pick(1, 16);
            for (int y = std::max(cy - r, 0); y < std::min(cy + r, h); ++y) {
                for (int x = std::max(cx - r, 0); x < std::min(cx + r, w); ++x) {
                    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                        image->set(x, y, rgba(9, 9, 9, 255));
                    }
                }
            }
        }
        for (int n = pick(0, 6); n > 0; --n) {
            image->set(pick(0, w - 1), pick(0, h - 1), rgba(9, 9, 9, pick(1, 255)));
        }
        return image;
    }
    void transform(SpriteCollision& shape) {
        shape.angle = angle();
        shape.x_scale = scale();
        shape.y_scale = pick(0, 1) == 0 ? shape.x_scale : scale();
        shape.update_transform();
    }
};

TEST(SpriteMaskTest, MaskHoldsThePixelTestsAnswers) {
    RandomSprites sprites;
    int solid = 0, masks = 0;
    for (int round = 0; round < 400; ++round) {
        std::unique_ptr<TestImage> picture = sprites.picture();
        FrameObject owner("owner", 0, 0, 1);
        SpriteCollision shape(&owner);
        shape.picture = picture->get();
        sprites.transform(shape);
        for (bool box_only : {false, true}) {
            shape.box_only = box_only;
            const BitMask* mask = shape.bit_mask(true);
            if (shape.width == 0 || shape.height == 0) {
                EXPECT_EQ(mask, nullptr);
                continue;
            }
            ASSERT_NE(mask, nullptr);
            ASSERT_EQ(mask->width, shape.width);
            ASSERT_EQ(mask->height, shape.height);
            ++masks;
            for (int y = 0; y < shape.height; ++y) {
                for (int x = 0; x < shape.width; ++x) {
                    ASSERT_EQ(mask->test(x, y), shape.test_pixel(x, y))
                        << "round " << round << " at " << x << "," << y << ": angle " << shape.angle
                        << ", scales " << shape.x_scale << " " << shape.y_scale
                        << (box_only ? ", box-only" : "");
                    solid += mask->test(x, y);
                }
            }
        }
    }
    EXPECT_GT(masks, 600);
    EXPECT_GT(solid, 100000);
}

TEST(SpriteMaskTest, SpritePairsGiveTheScansAnswer) {
    // Each pair is tested by a plain scan, then by collide_shapes in both
    // orders: before any mask exists, with a mask of one shape, and with both.
    RandomSprites sprites;
    int hits = 0, misses = 0;
    for (int round = 0; round < 1500; ++round) {
        std::unique_ptr<TestImage> picture_a = sprites.picture();
        std::unique_ptr<TestImage> picture_b = sprites.picture();
        FrameObject owner_a("a", 0, 0, 1);
        FrameObject owner_b("b", sprites.pick(-20, 20), sprites.pick(-20, 20), 1);
        SpriteCollision a(&owner_a);
        SpriteCollision b(&owner_b);
        a.picture = picture_a->get();
        b.picture = picture_b->get();
        sprites.transform(a);
        sprites.transform(b);
        a.box_only = sprites.pick(0, 3) == 0;
        b.box_only = sprites.pick(0, 3) == 0;
        const bool expected = scanned_collision(a, b);
        const auto check = [&](const char* state) {
            EXPECT_EQ(collide_shapes(&a, &b), expected) << state << ", round " << round;
            EXPECT_EQ(collide_shapes(&b, &a), expected) << state << ", round " << round;
        };
        // update_transform drops what the shapes kept.
        a.update_transform();
        b.update_transform();
        check("no masks");
        a.update_transform();
        b.update_transform();
        a.bit_mask(true);
        check("one mask");
        b.bit_mask(true);
        check("both masks");
        (expected ? hits : misses) += 1;
    }
    EXPECT_GT(hits, 250);
    EXPECT_GT(misses, 250);
}

TEST(SpriteMaskTest, MasksFollowTheTransformThePictureAndTheBoxOnlyFlag) {
    // 3x1 pictures with one opaque pixel, and a one-pixel sprite as the probe.
    // Each change flips the answer while the box keeps its size, so a mask
    // kept from before the change would answer wrong.
    TestImage right(3, 1, rgba(0, 0, 0, 0));
    right.set(2, 0, rgba(0, 0, 0, 255));
    TestImage middle(3, 1, rgba(0, 0, 0, 0));
    middle.set(1, 0, rgba(0, 0, 0, 255));
    TestImage dot(1, 1, rgba(0, 0, 0, 255));
    FrameObject owner("owner", 0, 0, 1);
    FrameObject probe_owner("probe", 2, 0, 1);
    SpriteCollision shape(&owner);
    SpriteCollision probe(&probe_owner);
    shape.picture = right.get();
    shape.update_transform();
    probe.picture = dot.get();
    probe.update_transform();
    ASSERT_NE(probe.bit_mask(true), nullptr);
    const auto meets = [&] {
        EXPECT_NE(shape.bit_mask(true), nullptr);
        return collide_shapes(&shape, &probe);
    };
    EXPECT_TRUE(meets());
    probe_owner.x = 1;
    EXPECT_FALSE(meets());
    shape.box_only = true;
    EXPECT_TRUE(meets()) << "box-only: the whole picture is solid";
    shape.box_only = false;
    EXPECT_FALSE(meets());
    // Untransformed, the pixel test reads the picture shown, even before its
    // transform is brought up to date.
    shape.picture = middle.get();
    EXPECT_TRUE(meets()) << "another picture";
    shape.update_transform();
    EXPECT_TRUE(meets()) << "another picture";
    // Stretched by 1.2 the box stays 3 wide (3.6 truncates to 3), and the
    // opaque column moves from 1 to 2.
    shape.x_scale = 1.2;
    shape.update_transform();
    EXPECT_FALSE(meets()) << "stretched";
    probe_owner.x = 2;
    EXPECT_TRUE(meets()) << "stretched";
    // Mirrored, the box (-3, 0, 0, 1) is as wide and the opaque column lands
    // on -2 ((3 - 1) / 1.2 truncates to 1).
    shape.x_scale = -1.2;
    shape.update_transform();
    probe_owner.x = -1;
    EXPECT_FALSE(meets()) << "mirrored";
    probe_owner.x = -2;
    EXPECT_TRUE(meets()) << "mirrored";
}

class ActiveTransformTest : public testing::Test {
protected:
    void SetUp() override {
        sprite.animations = &table;
        sprite.add_direction(0, 0, 0, 0, false, 0);
        sprite.add_frame(0, 0, picture.get());
        sprite.fill_empty_directions();
        sprite.create_collision();
    }
    // 10x20, hot spot at the centre, action point at the top centre.
    TestImage picture{10, 20, rgba(255, 255, 255, 255), 5, 10, 5, 0};
    AnimationTable table;
    Active sprite{"Sprite", 200, 100, 5};
};

TEST_F(ActiveTransformTest, TheActionPointTurnsWithThePicture) {
    EXPECT_EQ(sprite.get_action_x(), 200);
    EXPECT_EQ(sprite.get_action_y(), 90);
    sprite.set_angle(90);
    EXPECT_EQ(sprite.get_action_x(), 190);
    EXPECT_EQ(sprite.get_action_y(), 99);
    EXPECT_EQ(sprite.collision->angle, 90);
    sprite.set_angle(0);
    sprite.set_y_scale(2);
    EXPECT_EQ(sprite.get_action_y(), 80);
    int x1, y1, x2, y2;
    sprite.get_box(x1, y1, x2, y2);
    EXPECT_EQ(y2 - y1, 40);
    EXPECT_EQ(x2 - x1, 10);
    sprite.set_scale(1);
    EXPECT_FALSE(sprite.collision->transformed);
    EXPECT_EQ(sprite.get_action_y(), 90);
}

TEST_F(ActiveTransformTest, AnglesWrapInSinglePrecision) {
    struct Case {
        double degrees, stored;
    } cases[] = {
        {370.3, 10.29998779296875}, {-90, 270}, {720, 0}, {359.99999, 0}, {-0.00001, 360},
    };
    for (const Case& c : cases) {
        sprite.set_angle(c.degrees);
        EXPECT_EQ(sprite.get_angle(), c.stored) << c.degrees;
    }
}

TEST(ActiveWithoutPictureTest, TransformsStoreValuesOnlyAndCollideWithNothing) {
    AnimationTable table;
    Active sprite("Ghost", 30, 40, 2);
    sprite.animations = &table;
    sprite.create_collision();
    begin_stdout_capture();
    sprite.set_angle(90);
    sprite.set_scale(3);
    EXPECT_EQ(end_stdout_capture(), "Invalid animation: 0\nInvalid animation: 0\n");
    EXPECT_EQ(sprite.get_angle(), 90);
    EXPECT_EQ(sprite.collision->x_scale, 3);
    EXPECT_FALSE(sprite.collision->transformed);
    int x1, y1, x2, y2;
    sprite.get_box(x1, y1, x2, y2);
    EXPECT_EQ(x1, 30);
    EXPECT_EQ(x2, 30);
    EXPECT_EQ(y1, 40);
    EXPECT_EQ(y2, 40);
    PointCollision probe(30, 40);
    EXPECT_FALSE(collide_shapes(&probe, sprite.get_collision()));
}

}  // namespace
