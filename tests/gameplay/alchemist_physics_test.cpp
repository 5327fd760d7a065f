// The Alchemist's ground and air physics through the gameplay harness, with
// the starting abilities: standing, walking, jumping, falling, climbing and
// the pull-up, wall-jumps, hanging, and the sounds and smoke they ask for.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/holders.h"
#include "support/alchemist_world.h"

namespace {

using namespace alchemist_value;
using ::testing::ElementsAreArray;

TEST(AlchemistPhysics, StandsStillOnTheFloor) {
    AlchemistWorld world;
    world.tick();
    // Contacts come from the previous tick's probes, which have not run yet.
    EXPECT_EQ(world.state(), "Air");
    EXPECT_EQ(world.value(kState), alchemist_state::kAir);
    for (int tick = 0; tick < 10; ++tick) {
        world.tick();
        EXPECT_EQ(world.state(), "Ground");
        EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY);
    }
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kStanding);
    EXPECT_EQ(world.alchemist().x, AlchemistWorld::kStartX);
}

TEST(AlchemistPhysics, WalksUpToTheGroundLimitAndStopsByFriction) {
    AlchemistWorld world;
    world.tick();  // the first tick is in the air
    std::vector<double> speeds;
    std::vector<int> offsets;
    for (int tick = 0; tick < 12; ++tick) {
        world.tick({keys::kRight});
        speeds.push_back(world.value(kXSpeed));
        offsets.push_back(world.alchemist().x - AlchemistWorld::kStartX);
    }
    EXPECT_THAT(speeds, ElementsAreArray<double>(
                            {64, 128, 192, 256, 320, 384, 448, 512, 512, 512, 512, 512}));
    EXPECT_THAT(offsets, ElementsAreArray({0, 0, 1, 2, 3, 5, 7, 9, 11, 13, 15, 17}));
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kWalking);
    EXPECT_EQ(world.alchemist().direction, kFacingRight);
    EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY);

    speeds.clear();
    for (int tick = 0; tick < 10; ++tick) {
        world.tick();
        speeds.push_back(world.value(kXSpeed));
    }
    EXPECT_THAT(speeds, ElementsAreArray<double>({448, 384, 320, 256, 192, 128, 64, 0, 0, 0}));
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kStanding);
    EXPECT_EQ(world.alchemist().direction, kFacingRight);  // a speed of 0 keeps the facing
}

TEST(AlchemistPhysics, JumpRisesAndLandsAgain) {
    AlchemistWorld world;
    // Standing, gravity pulls into the floor every third tick; after it the
    // vertical remainder is 0.
    world.ticks(3);
    ASSERT_EQ(world.value(kYToMove), 0);
    world.tick({}, {kKeyS});
    EXPECT_EQ(world.value(kYSpeed), -1024);
    // Heights from the jump tick (tick 1) on, until the floor is reached.
    std::vector<int> heights{AlchemistWorld::kStartY - world.alchemist().y};
    while (heights.back() != 0 && heights.size() < 60) {
        world.tick();
        heights.push_back(AlchemistWorld::kStartY - world.alchemist().y);
        EXPECT_EQ(world.state(), "Air");
    }
    const std::vector<int> expected{4,  7,  11, 14, 17, 20, 22, 25, 27, 28, 30, 31, 32, 33, 33, 34, 34,
                                    34, 34, 33, 32, 31, 29, 27, 25, 23, 21, 18, 15, 12, 8,  4,  0};
    EXPECT_THAT(heights, ElementsAreArray(expected));  // back on the floor in tick 33
    world.tick();
    EXPECT_EQ(world.state(), "Ground");
}

}  // namespace
