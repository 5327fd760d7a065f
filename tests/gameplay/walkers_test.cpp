// Walkers through the gameplay harness at seed 0: the reach of the first
// walker, running toward or away from the Alchemist by its abilities, the
// step back off a wall, and the cadence of footsteps and smoke. The Alchemist
// stands on a pillar so that nothing else blocks the walkers; the walkers are
// placed as the level builder places them, disarmed so that a touch does not
// end the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "support/alchemist_world.h"

namespace {

constexpr int kAlchemistX = 700;
constexpr int kAlchemistY = AlchemistWorld::kStartY;
constexpr int kWalking = 12;  // the animation the builder gives
constexpr int kFacingRightStill = 0, kWalkingRight = 4, kWalkingLeft = 12;

class WalkerWorld {
public:
    // abilities: "Attract Hedgehog" and "Repel Hedgehod" as the power check
    // copies them into Modified Abilities.
    WalkerWorld(bool attract, bool repel) : world(false) {
        world.fill(kAlchemistX - 6, AlchemistWorld::kFloorTop, kAlchemistX + 7, 512);
        world.place(kAlchemistX, kAlchemistY);
        world.set_ability("Attract Hedgehog", attract ? "1" : "0");
        world.set_ability("Repel Hedgehod", repel ? "1" : "0");
        world.tick();
    }

    Active& walker(int dx, int dy) {
        auto& w =
            static_cast<Active&>(world.create(type::Walker, kAlchemistX + dx, kAlchemistY + dy));
        w.set_animation(kWalking);
        w.alterables->set(kDeadlyValue, 0);
        return w;
    }

    // Runs ticks and gives each walker's x after each.
    std::vector<int> xs_after(const Active& w, int ticks) {
        std::vector<int> xs;
        for (int t = 0; t < ticks; ++t) {
            world.tick();
            xs.push_back(w.x);
        }
        return xs;
    }

    void set_main_ticks(double value) {
        world.game.values(kFrameVariablesType).set(frame_value::kMainTicks, value);
    }

    int footsteps_since(std::size_t from) {
        const std::vector<PlayRequest>& plays = world.game.play_requests();
        return static_cast<int>(std::count_if(
            plays.begin() + static_cast<long>(from), plays.end(),
            [](const PlayRequest& p) { return p.what.rfind("Footstep Dirt", 0) == 0; }));
    }

    AlchemistWorld world;
};

TEST(Walkers, AnAttractedWalkerRunsUpToThirtyTwoPixelsAndStops) {
    WalkerWorld game(true, false);
    Active& w = game.walker(-40, 10);  // the Alchemist 40 px right and 10 px up
    EXPECT_EQ(game.xs_after(w, 4), (std::vector<int>{665, 670, 670, 670}));
    EXPECT_EQ(w.alterables->get(walker::kStep), 0);
    EXPECT_EQ(w.direction, kFacingRightStill);
    EXPECT_FALSE(game.world.game.flag(group_death));
}

TEST(Walkers, ARepelledWalkerRunsAwayUntilOutOfReach) {
    for (const bool attract : {false, true}) {  // repelling wins over attracting
        WalkerWorld game(attract, true);
        Active& w = game.walker(-391, 0);
        EXPECT_EQ(game.xs_after(w, 5), (std::vector<int>{306, 303, 300, 300, 300})) << attract;
        EXPECT_EQ(w.direction, 16) << attract;  // stands facing left
    }
}

TEST(Walkers, WithoutAbilityAWalkerNeverMovesAndKeepsItsDirection) {
    WalkerWorld game(false, false);
    Active& w = game.walker(-100, 0);
    EXPECT_EQ(game.xs_after(w, 3), (std::vector<int>{600, 600, 600}));
    EXPECT_EQ(w.direction, 0);
}

// The reach of the first walker, side to side and up and down.
TEST(Walkers, TheReachIsStrictOnEverySide) {
    struct Case {
        int dx, dy;
        bool moves;
    };
    const Case cases[] = {
        {-399, 0, true}, {-400, 0, false}, {-100, 47, true}, {-100, 48, false}, {-100, -48, false},
        {-33, 0, true},  {-32, 0, false},  {33, 0, true},    {32, 0, false},    {399, -47, true},
    };
    for (const Case& c : cases) {
        WalkerWorld game(true, false);
        Active& w = game.walker(c.dx, c.dy);
        game.world.tick();
        EXPECT_EQ(w.x != kAlchemistX + c.dx, c.moves) << c.dx << "," << c.dy;
        EXPECT_EQ(w.alterables->get(walker::kInReach), c.moves ? 1 : 0) << c.dx << "," << c.dy;
    }
}

// The first walker's reach decides for all; each steps by its own distance
// (dx: the walker's place right of the Alchemist). At distance 0 the step is
// -|speed| whether attracted or repelled.
TEST(Walkers, TheFirstWalkerDecidesAndEachRunsByItsOwnDistance) {
    struct Case {
        bool attract, repel;
        int first_dx, second_dx;
        int second_step;
    };
    const Case cases[] = {
        {true, false, -100, 0, -5}, {false, true, -100, 0, -3},    {true, false, -100, 40, -5},
        {false, true, -100, 40, 3}, {false, true, -100, -500, -3}, {true, false, -500, -100, 0},
    };
    for (const Case& c : cases) {
        WalkerWorld game(c.attract, c.repel);
        game.walker(c.first_dx, 0);
        Active& second = game.walker(c.second_dx, 0);
        game.world.tick();
        EXPECT_EQ(second.alterables->get(walker::kStep), c.second_step) << c.second_dx;
        EXPECT_EQ(second.x, kAlchemistX + c.second_dx + c.second_step) << c.second_dx;
    }
}

TEST(Walkers, AWalkerThatRunsIntoAWallStepsBackAndStands) {
    WalkerWorld game(true, false);
    Active& w = game.walker(-200, 0);
    game.world.tick();
    ASSERT_EQ(w.x, 505);
    ASSERT_EQ(w.direction, kWalkingRight);
    const int wall = w.get_box_edge(2) + 2;  // two free pixels
    game.world.fill(wall, 0, wall + 4, 512);
    for (int t = 0; t < 3; ++t) {  // it tries again every tick
        game.world.tick();
        EXPECT_EQ(w.x, 505);
        EXPECT_EQ(w.alterables->get(walker::kStep), 0);
        EXPECT_EQ(w.direction, kFacingRightStill);
    }
    game.world.clear(wall, 0, wall + 4, 512);
    game.world.tick();
    EXPECT_EQ(w.x, 510);
}

TEST(Walkers, WalkingLeftFacesLeftAndStandsFacingLeft) {
    WalkerWorld game(true, false);
    Active& w = game.walker(100, 0);
    game.world.tick();
    EXPECT_EQ(w.x, 795);
    EXPECT_EQ(w.direction, kWalkingLeft);
    game.world.place(kAlchemistX + 1000, kAlchemistY);  // out of reach
    game.world.tick();
    EXPECT_EQ(w.direction, 16);
}

// Footsteps on multiples of 9, or of 5 for a step of 4 pixels or more; smoke
// on multiples of 5 for such fast steps only.
TEST(Walkers, FootstepsAndSmokeFollowTheMainTickCounter) {
    struct Case {
        bool attract;
        double repel_speed;
        double main_ticks;
        int footsteps, smokes;
    };
    const Case cases[] = {
        {true, -3, 9, 1, 0},  {true, -3, 10, 1, 1},  {true, -3, 45, 1, 1},  {true, -3, 7, 0, 0},
        {false, -3, 9, 1, 0}, {false, -3, 10, 0, 0}, {false, -4, 10, 1, 1},
    };
    for (const Case& c : cases) {
        WalkerWorld game(c.attract, !c.attract);
        Active& w = game.walker(c.attract ? -100 : 100, 0);
        w.alterables->set(walker::kRepelledSpeed, c.repel_speed);
        game.set_main_ticks(c.main_ticks);
        const std::size_t plays = game.world.game.play_requests().size();
        game.world.tick();
        const std::string label =
            std::to_string(c.main_ticks) + (c.attract ? " attract" : " repel");
        EXPECT_EQ(game.footsteps_since(plays), c.footsteps) << label;
        const ObjectList& smokes = game.world.game.instances(type::StepSmoke);
        ASSERT_EQ(static_cast<int>(smokes.size()), c.smokes) << label;
        if (c.footsteps > 0) {
            EXPECT_EQ(game.world.game.values(type::SoundValues).get(sound_value::kSourceX), w.x)
                << label;
        }
        if (c.smokes > 0) {
            const auto& smoke = static_cast<const Active&>(*smokes[0]);
            EXPECT_EQ(smoke.x, w.get_action_x()) << label;
            // The level-object block drifts the new puff by -1, 0 or +1 in
            // the same tick.
            EXPECT_NEAR(smoke.y, w.get_action_y(), 1) << label;
            EXPECT_EQ(smoke.layer, w.layer);
            EXPECT_EQ(smoke.get_animation(), 12);
            EXPECT_EQ(smoke.get_layer_position(), w.get_layer_position() + 1);
            const double turn = smoke.alterables->get(1);
            EXPECT_GE(turn, -2);
            EXPECT_LE(turn, 2);
        }
    }
}

}  // namespace
