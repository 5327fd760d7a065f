// The sprite transform: boxes and hot spots of rotated and scaled pictures,
// pixel tests through the transform, the action point and the angle's wrap.
#include "runtime/sprite_collision.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "runtime/active.h"
#include "support/test_image.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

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

TEST(SpriteTransformTest, FlattenedOrMirroredSpritesHaveNoSolidPixels) {
    struct Case {
        double angle, sx, sy;
    } cases[] = {{30, 1, 0}, {30, 0, 1}, {0, -1, 1}, {45, 1, -2}, {0, -1, -1}};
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
    }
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
    CaptureStdout();
    sprite.set_angle(90);
    sprite.set_scale(3);
    EXPECT_EQ(GetCapturedStdout(), "Invalid animation: 0\nInvalid animation: 0\n");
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
