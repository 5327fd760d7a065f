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
    const std::vector<int> expected{4,  7,  11, 14, 17, 20, 22, 25, 27, 28, 30,
                                    31, 32, 33, 33, 34, 34, 34, 34, 33, 32, 31,
                                    29, 27, 25, 23, 21, 18, 15, 12, 8,  4,  0};
    EXPECT_THAT(heights, ElementsAreArray(expected));  // back on the floor in tick 33
    world.tick();
    EXPECT_EQ(world.state(), "Ground");
}

TEST(AlchemistPhysics, FallsFromRestOntoTheFloor) {
    AlchemistWorld world;
    world.place(AlchemistWorld::kStartX, 336);
    std::vector<int> ys;
    for (int tick = 0; tick < 16; ++tick) {
        world.tick();
        ys.push_back(world.alchemist().y);
    }
    EXPECT_THAT(ys, ElementsAreArray({336, 336, 337, 338, 339, 341, 343, 345, 347, 349, 352, 355,
                                      358, 362, 366, 368}));
    EXPECT_EQ(world.value(kYSpeed), 0);  // the floor stopped the fall
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kFalling);
    world.tick();
    EXPECT_EQ(world.state(), "Ground");
}

// Sound requests are left in Sound Values for the "Sound" loop; the test
// clears them before each tick to see which tick asked.
TEST(AlchemistPhysics, FootstepsJumpSoundAndStepSmokeFollowTheTickCounter) {
    AlchemistWorld world;
    world.ticks(3);
    FrameObject& sound = *world.game.first(type::SoundValues);
    ObjectValues& frame_values = world.game.values(kFrameVariablesType);
    std::vector<double> footstep_ticks;
    std::vector<double> smoke_ticks;
    for (int tick = 0; tick < 30; ++tick) {
        sound.alterable_strings->set(1, "");
        const int x_before_move = world.alchemist().x;
        const double counter = frame_values.get(frame_value::kMainTicks);
        const std::size_t smokes = world.game.instances(type::StepSmoke).size();
        world.tick({keys::kRight});
        if (sound.alterable_strings->get(1) == "Step Underwater=0") {
            EXPECT_EQ(sound.alterable_strings->get(0), "Footstep");
            EXPECT_EQ(sound.alterables->get(0), x_before_move);
            footstep_ticks.push_back(counter);
        }
        if (world.game.instances(type::StepSmoke).size() > smokes) {
            smoke_ticks.push_back(counter);
            const ObjectList& smokes_now = world.game.instances(type::StepSmoke);
            const auto& smoke = static_cast<const Active&>(*smokes_now[smokes_now.size() - 1]);
            EXPECT_EQ(smoke.get_animation(), 12);
            EXPECT_GE(smoke.alterables->get(1), -2);
            EXPECT_LE(smoke.alterables->get(1), 2);
        }
    }
    // Four ticks of play came first; the counter was 4 at the first held tick.
    EXPECT_THAT(footstep_ticks, ElementsAreArray<double>({9, 18, 27}));
    // Smoke from the top speed (512, reached in the eighth tick) on, every other tick.
    EXPECT_THAT(smoke_ticks,
                ElementsAreArray<double>({12, 14, 16, 18, 20, 22, 24, 26, 28, 30, 32}));

    sound.alterable_strings->set(1, "");
    world.tick({}, {kKeyS});
    EXPECT_EQ(sound.alterable_strings->get(1), "Jump Underwater=0");
}

// A wall 84 px high stands right of the start; the Alchemist walks to it.
class AlchemistWall : public testing::Test {
protected:
    static constexpr int kWallX = 200;
    static constexpr int kWallTop = 300;
    void SetUp() override {
        world.fill(kWallX, kWallTop, 800, AlchemistWorld::kFloorTop);
        world.ticks(3);
        while (world.value(kWallRight) == 0 && world.game.tick_count() < 60) {
            world.tick({keys::kRight});
        }
        ASSERT_EQ(world.alchemist().x + 7, kWallX - 1);  // the shape's right column
    }
    AlchemistWorld world;
};

TEST_F(AlchemistWall, ClimbsAndPullsUpOntoTheTop) {
    std::vector<int> climb_ys;
    bool pulled_up = false;
    // Up pulls while the wall-leave timer runs; then the Alchemist stands.
    int pull_ticks = 0;
    for (int tick = 0; tick < 100 && pull_ticks < 4; ++tick) {
        world.tick({keys::kRight, kKeyA, keys::kUp});
        pull_ticks += pulled_up ? 1 : 0;
        if (world.value(kClimbing) == 1) {
            EXPECT_EQ(world.value(kYSpeed), -256);
            EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kClimbing);
            climb_ys.push_back(world.alchemist().y);
        }
        pulled_up = pulled_up || (world.value(kXSpeed) == 512 && world.value(kYSpeed) == -768);
    }
    world.ticks(40);  // the pull-up throws it up a little; it lands on the top
    ASSERT_GE(climb_ys.size(), 70u);
    for (std::size_t i = 1; i < climb_ys.size(); ++i) {
        EXPECT_EQ(climb_ys[i], climb_ys[i - 1] - 1);  // a pixel a tick
    }
    // The side probe's lowest row is 10 below the hot spot: it last touches
    // the wall at y 290, so the last climbing step reaches 289.
    EXPECT_EQ(climb_ys.back(), kWallTop - 11);
    EXPECT_TRUE(pulled_up);
    EXPECT_EQ(world.state(), "Ground");
    EXPECT_EQ(world.alchemist().y, kWallTop - 16);
    EXPECT_GT(world.alchemist().x - 8, kWallX);
}

TEST_F(AlchemistWall, StillClimberShowsTheFirstFrame) {
    world.ticks(5, {kKeyA, keys::kUp});
    world.tick({kKeyA});
    // The forced frame was released by the restore step; the frame is kept.
    EXPECT_EQ(world.value(kClimbing), 1);
    EXPECT_EQ(world.value(kYSpeed), 0);
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kClimbing);
    EXPECT_EQ(world.alchemist().get_frame(), 0);
    EXPECT_EQ(world.alchemist().forced_frame, -1);
}

TEST_F(AlchemistWall, WallJumpsAwayFromTheWall) {
    world.ticks(10, {kKeyA, keys::kUp});
    ASSERT_EQ(world.state(), "Air");
    ASSERT_EQ(world.value(kClimbing), 1);
    FrameObject& sound = *world.game.first(type::SoundValues);
    world.tick({kKeyA, keys::kUp}, {kKeyS});
    EXPECT_EQ(world.value(kYSpeed), -1024);
    EXPECT_EQ(world.value(kXSpeed), -768);
    EXPECT_EQ(world.value(kWallLeaveTimer), 0);
    EXPECT_EQ(world.alchemist().direction, kFacingLeft);
    EXPECT_EQ(sound.alterable_strings->get(1), "Jump");
    // In the air the x speed keeps above the air limit, and nothing adds to it.
    world.tick({keys::kLeft});
    EXPECT_EQ(world.value(kXSpeed), -768);
    world.tick({keys::kRight});
    EXPECT_EQ(world.value(kXSpeed), -736);
}

TEST_F(AlchemistWall, WithoutClimbPowerTheWallIsOnlyAWall) {
    world.set_ability("Climb Power", "0");
    world.game.frame().groups.set(group_play_running, false);  // a new stretch of play:
    world.tick();                                              // the power check runs again
    world.game.frame().groups.set(group_play_running, true);
    world.ticks(20, {kKeyA, keys::kUp, keys::kRight});
    EXPECT_EQ(world.value(kClimbing), 0);
    EXPECT_EQ(world.alchemist().y, AlchemistWorld::kStartY);
}

TEST(AlchemistPhysics, HangsUnderACeilingAndFollowsItUp) {
    AlchemistWorld world;
    // The roof is a pixel higher from x 500 on.
    world.fill(300, 200, 500, 272);
    world.fill(500, 200, 700, 271);
    world.place(400, 300);  // the shape's top row is 272, right under the roof
    world.tick({kKeyA});
    EXPECT_EQ(world.state(), "Air");
    for (int tick = 0; tick < 3; ++tick) {
        world.tick({kKeyA});
        EXPECT_EQ(world.state(), "Hang");
        EXPECT_EQ(world.value(kYSpeed), 0);
        EXPECT_EQ(world.alchemist().y, 300);
        EXPECT_EQ(world.alchemist().get_frame(), 0);  // still: the first frame
    }
    std::vector<double> speeds;
    for (int tick = 0; tick < 6; ++tick) {
        world.tick({kKeyA, keys::kRight});
        speeds.push_back(world.value(kXSpeed));
    }
    EXPECT_THAT(speeds, ElementsAreArray<double>({64, 128, 192, 256, 256, 256}));
    EXPECT_EQ(world.alchemist().get_animation(), alchemist_animation::kHanging);
    while (world.alchemist().x - 8 < 500) {
        EXPECT_EQ(world.alchemist().y, 300);
        world.tick({kKeyA, keys::kRight});
        ASSERT_EQ(world.state(), "Hang");
    }
    EXPECT_EQ(world.alchemist().y, 299);
    world.ticks(5, {kKeyA, keys::kRight});
    EXPECT_EQ(world.alchemist().y, 299);
    EXPECT_EQ(world.state(), "Hang");
}

}  // namespace
