// The Alchemist's pixel steps against the obstacle mask: steps and slopes,
// walls, and crossing the screen's edges into the neighbouring maps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/alchemist_world.h"

namespace {

using namespace alchemist_value;
using ::testing::ElementsAreArray;

constexpr int kEdgeX = 240;  // where the terrain changes, right of the start

// Settles on the floor, then walks right until the shape's right column is
// just left of kEdgeX.
void walk_to_edge(AlchemistWorld& world) {
    world.ticks(3);
    while (world.alchemist().x + 7 < kEdgeX - 1 && world.game.tick_count() < 100) {
        world.tick({keys::kRight});
    }
}

TEST(AlchemistMovement, WalksUpAOnePixelStep) {
    AlchemistWorld world;
    world.fill(kEdgeX, AlchemistWorld::kFloorTop - 1, 800, AlchemistWorld::kFloorTop);
    walk_to_edge(world);
    world.ticks(5, {keys::kRight});
    EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY - 1);
    EXPECT_GT(world.alchemist().x + 7, kEdgeX + 5);
    EXPECT_EQ(world.state(), "Ground");
    EXPECT_EQ(world.value(kXSpeed), 512);
}

TEST(AlchemistMovement, TwoPixelStepIsAWall) {
    AlchemistWorld world;
    world.fill(kEdgeX, AlchemistWorld::kFloorTop - 2, 800, AlchemistWorld::kFloorTop);
    walk_to_edge(world);
    std::vector<double> speeds;
    for (int tick = 0; tick < 4; ++tick) {
        world.tick({keys::kRight});
        speeds.push_back(world.value(kXSpeed));
        EXPECT_EQ(world.alchemist().x + 7, kEdgeX - 1);
        EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY);
    }
    // Each tick speeds up by 64 and the wall sets the speed back to 0 once a
    // step is tried: 64 and 128 make no whole pixel yet.
    EXPECT_THAT(speeds, ElementsAreArray<double>({64, 128, 0, 64}));
    // The side probes end above a floor step, so it is no wall for climbing.
    EXPECT_EQ(world.value(kWallRight), 0);
}

TEST(AlchemistMovement, ClimbsASlopeTwoPixelsATick) {
    AlchemistWorld world;
    for (int x = kEdgeX; x < 800; ++x) {  // "/": one pixel up for each to the right
        world.fill(x, AlchemistWorld::kFloorTop - 1 - (x - kEdgeX), x + 1,
                   AlchemistWorld::kFloorTop);
    }
    walk_to_edge(world);
    world.ticks(4, {keys::kRight});  // onto the slope
    for (int tick = 0; tick < 10; ++tick) {
        const int y = world.alchemist().y;
        const int x = world.alchemist().x;
        world.tick({keys::kRight});
        EXPECT_EQ(world.alchemist().x, x + 2);
        EXPECT_EQ(world.alchemist().y, y - 2);
        EXPECT_EQ(world.state(), "Ground");
    }
}

// Down a "\" slope: below the threshold the steps follow it; with the
// threshold missing (0) the Alchemist falls off the edge of every pixel.
TEST(AlchemistMovement, DownSlopeIsFollowedOnlyBelowTheThreshold) {
    for (const char* threshold : {"600", "0"}) {
        AlchemistWorld world;
        world.set_ability("Ignore Down Slope Detection Threshold", threshold);
        world.clear(kEdgeX, AlchemistWorld::kFloorTop, 800, 512);
        for (int x = kEdgeX; x < 800; ++x) {
            world.fill(x, AlchemistWorld::kFloorTop + 1 + (x - kEdgeX), x + 1, 512);
        }
        walk_to_edge(world);
        std::vector<std::string> states;
        for (int tick = 0; tick < 12; ++tick) {
            world.tick({keys::kRight});
            states.push_back(world.state());
        }
        const bool airborne = std::count(states.begin(), states.end(), "Air") > 0;
        EXPECT_EQ(airborne, std::string(threshold) == "0") << threshold;
    }
}

// Leaving the screen: the map's column changes and the Alchemist appears at
// the far edge; x 800 itself is still on this map.
TEST(AlchemistMovement, CrossesTheLeftAndRightEdges) {
    struct Case {
        int x;
        int key;
        double speed;
        std::vector<int> xs;
        double map_x;
    };
    const Case cases[] = {
        {9, keys::kLeft, -512, {7, 5, 3, 1, 800}, 0},
        {791, keys::kRight, 512, {793, 795, 797, 799, 0}, 2},
    };
    for (const Case& c : cases) {
        AlchemistWorld world;
        world.ticks(3);
        world.place(c.x, AlchemistWorld::kStartY);
        world.values().set(kXSpeed, c.speed);
        world.values().set(kXToMove, 0);
        std::vector<int> xs;
        for (int tick = 0; tick < 5; ++tick) {
            EXPECT_TRUE(world.game.flag(group_play_running)) << c.x;
            world.tick({c.key});
            xs.push_back(world.alchemist().x);
        }
        EXPECT_THAT(xs, ElementsAreArray(c.xs)) << c.x;
        EXPECT_EQ(world.game.globals().get(global_value::kMapX), c.map_x);
        EXPECT_EQ(world.game.globals().get(global_value::kMapY), 0);
        // The map change tore the old map down in the same tick; the next
        // tick sets the new one up.
        EXPECT_TRUE(world.game.flag(group_level_setup));
        EXPECT_FALSE(world.game.flag(group_play_running));
        // The shown animation is back, not the movement shape.
        EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kWalking);
    }
}

TEST(AlchemistMovement, FallsThroughTheBottomIntoTheMapBelow) {
    AlchemistWorld world(false);
    int ticks = 0;
    while (!world.game.flag(group_level_setup) && ticks < 100) {
        world.tick();
        ++ticks;
    }
    EXPECT_EQ(world.alchemist().y, 0);
    EXPECT_EQ(world.game.globals().get(global_value::kMapY), 1);
    EXPECT_EQ(world.game.globals().get(global_value::kMapX), 1);
    EXPECT_GT(world.value(kYSpeed), 0);  // it keeps falling in the new map
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kFalling);
}

}  // namespace
