// Swimming and streams through the gameplay harness: entering the water,
// turning toward the keys, leaving at the surface, the stream push and its
// decay, and a swim deceleration that would divide by zero.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "support/alchemist_world.h"
#include "support/output_capture.h"

namespace {

using namespace alchemist_value;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

constexpr int kWaterLine = 200;

TEST(AlchemistSwimming, EntersTurnsAndLeavesAtTheSurface) {
    AlchemistWorld world;
    world.create(type::WaterSurface, 400, kWaterLine);
    world.tick();
    EXPECT_TRUE(world.game.flag(group_swimming));
    EXPECT_FALSE(world.game.flag(group_physics));
    EXPECT_EQ(world.alchemist().get_angle(), 270);
    EXPECT_EQ(world.value(kSwimHeading), 270);
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kSwimming);

    // Toward heading 0 the short way is up through 360, 7 degrees a tick.
    std::vector<double> angles;
    for (int tick = 0; tick < 15; ++tick) {
        world.tick({keys::kRight});
        angles.push_back(world.alchemist().get_angle());
    }
    EXPECT_THAT(angles, ElementsAreArray<double>(
                            {277, 284, 291, 298, 305, 312, 319, 326, 333, 340, 347, 354, 1, 0, 0}));
    EXPECT_EQ(world.value(kSwimHeading), 0);

    // Up and left: heading 135, reached by approach steps from 0.
    world.tick({keys::kLeft, keys::kUp});
    EXPECT_EQ(world.value(kSwimHeading), 135);
    EXPECT_EQ(world.alchemist().get_angle(), 7);

    // Rising to the surface: out of the water with at least the exit speed up.
    int ticks = 0;
    while (world.game.flag(group_swimming) && ticks++ < 400) {
        world.tick({keys::kUp});
    }
    EXPECT_LT(world.alchemist().y, kWaterLine);
    EXPECT_EQ(world.value(kYSpeed), -768);
    EXPECT_TRUE(world.game.flag(group_physics));
    EXPECT_TRUE(world.game.flag(group_swim_exit));
    world.tick();
    EXPECT_FALSE(world.game.flag(group_swim_exit));
    EXPECT_EQ(world.alchemist().get_angle(), 0);
    EXPECT_EQ(world.alchemist().forced_speed, -1);
    EXPECT_EQ(world.value(kYSpeed), -768 + 64);
}

TEST(AlchemistSwimming, NoKeysOnlyDamps) {
    AlchemistWorld world;
    world.create(type::WaterSurface, 400, kWaterLine);
    world.place(AlchemistWorld::kStartX, 300);
    world.tick();
    world.values().set(kXSpeed, 1100);
    world.tick();
    EXPECT_DOUBLE_EQ(world.value(kXSpeed), 1000);
    EXPECT_EQ(world.alchemist().get_angle(), 270);  // no turning without keys
    // Fast: the animation runs at full speed and leaves a bubble.
    EXPECT_EQ(world.alchemist().forced_speed, 100);
    EXPECT_EQ(world.game.instances(type::WaterBubble).size(), 1u);
}

TEST(AlchemistSwimming, StreamPushesASwimmerAndDecaysOutsideIt) {
    for (const bool in_water : {true, false}) {
        AlchemistWorld world;
        if (in_water) {
            world.create(type::WaterSurface, 400, kWaterLine);
        }
        FrameObject& stream = world.create(type::Stream, 0, 0);
        stream.alterables->set(0, 1);
        std::vector<double> pushes;
        for (int tick = 0; tick < 31; ++tick) {
            stream.set_position(world.alchemist().x,
                                world.alchemist().y);  // it follows the swimmer
            world.tick();
            pushes.push_back(world.value(kStreamPush));
        }
        if (!in_water) {
            EXPECT_THAT(pushes, ::testing::Each(0.0));
            continue;
        }
        std::vector<double> expected{200};
        for (double push = 300; push <= 3000; push += 100) {
            expected.push_back(push);
        }
        expected.push_back(3000);
        expected.push_back(3000);
        EXPECT_THAT(pushes, ElementsAreArray(expected));

        stream.set_position(-400, -400);
        pushes.clear();
        for (int tick = 0; tick < 3; ++tick) {
            world.tick();
            pushes.push_back(world.value(kStreamPush));
        }
        EXPECT_THAT(pushes, ElementsAreArray<double>({2900, 2800, 2700}));
    }
}

TEST(AlchemistSwimming, ADecelerationOfMinusOneThousandLeavesSpeedsUndamped) {
    AlchemistWorld world;
    world.set_ability("Swim Deceleration", "-1000");
    world.create(type::WaterSurface, 400, kWaterLine);
    world.place(AlchemistWorld::kStartX, 300);
    const std::string out = capture_stdout([&] { world.ticks(10, {keys::kRight}); });
    EXPECT_THAT(out, HasSubstr("Swim Deceleration -1000"));
    EXPECT_EQ(out.find("Swim Deceleration", out.find("Swim Deceleration") + 1),
              std::string::npos);  // once
    // 32 a tick from the air acceleration of the first tick and ten strokes.
    EXPECT_EQ(world.value(kXSpeed), 352);
    EXPECT_TRUE(std::isfinite(world.value(kYSpeed)));
}

}  // namespace
