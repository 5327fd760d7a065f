// Death through the gameplay harness at seed 0: which touches kill, the
// curtain of Drop Rows and the fader tick by tick, the frozen world, the jump
// to "Jump To Gameplay" 150 ticks after the touch and the fresh visit that
// reloads the save. Dangers are placed on the Alchemist directly, with the
// values the level builder and the exploder rules give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "support/alchemist_world.h"

namespace {

constexpr int kJumpToGameplay = 5;
constexpr int kGameplay = 4;
constexpr unsigned kCurtainLayer = 7;

// A danger as the game makes it, at (x, y) on the Alchemist's layer.
using Maker = std::function<void(AlchemistWorld&, int x, int y)>;

Active& make(AlchemistWorld& world, int type_id, int x, int y, int animation, double deadly) {
    auto& object = static_cast<Active&>(world.create(type_id, x, y));
    object.set_animation(animation);
    object.alterables->set(kDeadlyValue, deadly);
    return object;
}

const Maker kWalker = [](AlchemistWorld& w, int x, int y) { make(w, type::Walker, x, y, 12, 1); };
const Maker kSpike = [](AlchemistWorld& w, int x, int y) { make(w, type::Dangers, x, y, 12, 1); };
// Placed by "X", not yet shown: harmless.
const Maker kDormantExploder = [](AlchemistWorld& w, int x, int y) {
    make(w, type::Exploder, x, y, exploder::kBursting, 0).force_frame(0);
};
// A spiker that has shown itself: harmful.
const Maker kShownSpiker = [](AlchemistWorld& w, int x, int y) {
    make(w, type::Exploder, x, y, exploder::kSpiker, 1);
};
const Maker kFlyingBullet = [](AlchemistWorld& w, int x, int y) {
    make(w, type::Bullet, x, y, 12, 1);
};
// A bullet that hit the scenery: crumbling, harmless.
const Maker kCrumbledBullet = [](AlchemistWorld& w, int x, int y) {
    make(w, type::Bullet, x, y, 13, 0);
};
// What the map change leaves of a walker.
const Maker kDisarmedWalker = [](AlchemistWorld& w, int x, int y) {
    make(w, type::Walker, x, y, 12, 0);
};

int hurt_sounds(GameplayHarness& game) {
    const std::vector<PlayRequest>& plays = game.play_requests();
    return static_cast<int>(std::count_if(plays.begin(), plays.end(), [](const PlayRequest& p) {
        return p.named && p.what == "Hurt";
    }));
}

// The world after its first tick of play, with the dangers on the Alchemist.
struct Touch {
    const char* name;
    std::vector<Maker> dangers;
    bool dies;
};

TEST(DeathTrigger, OnlyADeadlyTouchKillsAndTwoKillOnlyOnce) {
    const Touch touches[] = {
        {"a walker and a spike", {kWalker, kSpike}, true},
        {"a dormant exploder", {kDormantExploder}, false},
        {"a shown spiker", {kShownSpiker}, true},
        {"a crumbled bullet", {kCrumbledBullet}, false},
        {"a flying bullet", {kFlyingBullet}, true},
        {"a disarmed walker", {kDisarmedWalker}, false},
        {"a harmless exploder over a flying bullet", {kDormantExploder, kFlyingBullet}, true},
    };
    for (const Touch& t : touches) {
        AlchemistWorld world;
        world.tick();
        const int x = world.alchemist().x, y = world.alchemist().y;
        for (const Maker& danger : t.dangers) {
            danger(world, x, y);
        }
        world.tick();
        EXPECT_EQ(world.game.flag(group_death), t.dies) << t.name;
        EXPECT_EQ(world.game.flag(group_main), !t.dies) << t.name;
        EXPECT_EQ(hurt_sounds(world.game), t.dies ? 1 : 0) << t.name;
        world.ticks(3);
        EXPECT_EQ(hurt_sounds(world.game), t.dies ? 1 : 0) << t.name;
    }
}

TEST(DeathTrigger, ADangerBesideTheAlchemistDoesNotKill) {
    AlchemistWorld world;
    world.tick();
    kSpike(world, world.alchemist().x + 60, world.alchemist().y);
    world.ticks(2);
    EXPECT_FALSE(world.game.flag(group_death));
    EXPECT_EQ(hurt_sounds(world.game), 0);
}

// The death check wears the danger shape and puts back the picture the player
// sees, in the tick of death too.
TEST(DeathTrigger, TheAlchemistKeepsItsShownPicture) {
    AlchemistWorld world;
    world.ticks(2);
    Active& self = world.alchemist();
    const int animation = self.get_animation();
    const int frame = self.get_frame();
    kSpike(world, self.x, self.y);
    world.tick();
    ASSERT_TRUE(world.game.flag(group_death));
    EXPECT_EQ(self.get_animation(), animation);
    EXPECT_EQ(self.get_frame(), frame);
    EXPECT_EQ(self.forced_frame, -1);
    EXPECT_TRUE(self.stopped);
}

// Play stops in the tick of death itself: the rest of the play block (the
// walkers, the inventory key) does not run. The rest of the main group does,
// once: the music countdown and the main-group counter advance in that tick
// and stand still from the next, when the death sequence has switched the
// main group off.
TEST(DeathTrigger, OnlyPlayStopsInTheTickOfDeath) {
    AlchemistWorld world;
    world.set_ability("Attract Hedgehog", "1");
    world.tick();
    const int x = world.alchemist().x, y = world.alchemist().y;
    Active& runner = make(world, type::Walker, x - 100, y, 12, 0);
    world.tick();
    ASSERT_EQ(runner.x, x - 95);  // it runs while play runs
    const auto main_ticks = [&] {
        return world.game.values(kFrameVariablesType).get(frame_value::kMainTicks);
    };
    const auto countdown = [&] {
        return world.game.values(type::MusicValues).get(music_value::kTicksToNextSong);
    };
    ASSERT_EQ(main_ticks(), 3);
    ASSERT_EQ(countdown(), 1198);

    kSpike(world, x, y);
    world.tick({}, {keys::kSpace, kKeyS});  // the tick of death
    ASSERT_TRUE(world.game.flag(group_death));
    EXPECT_FALSE(world.game.flag(group_play_running));
    EXPECT_FALSE(world.game.flag(group_main));  // death step 2, at the end of the tick
    EXPECT_EQ(runner.x, x - 95);
    EXPECT_FALSE(world.game.flag(group_inventory));
    EXPECT_EQ(main_ticks(), 4);
    EXPECT_EQ(countdown(), 1197);
    // Frozen from the next tick on.
    for (int c = 1; c < 150; ++c) {
        world.tick({}, {keys::kSpace, kKeyS});
        ASSERT_EQ(main_ticks(), 4) << c;
        ASSERT_EQ(countdown(), 1197) << c;
    }
    EXPECT_EQ(runner.x, x - 95);
    EXPECT_FALSE(world.game.flag(group_inventory));
    EXPECT_TRUE(runner.stopped);
}

// The Drop Rows and the fader, tick by tick: c is the death counter, 0 in the
// tick of death.
TEST(DeathSequence, TheCurtainFallsAndTheFrameJumpsAtCount150) {
    AlchemistWorld world;
    world.tick();
    kSpike(world, world.alchemist().x, world.alchemist().y);
    for (int c = 0; c <= 150; ++c) {
        ASSERT_EQ(world.game.current_frame_index(), kGameplay) << c;
        world.tick();
        if (c == 150) {
            break;
        }
        Frame5& frame = world.game.frame();
        EXPECT_EQ(world.game.values(kFrameVariablesType).get(frame_value::kDeathTicks), c + 1);

        const ObjectList& rows = world.game.instances(type::DropRow);
        const std::size_t expected_rows = static_cast<std::size_t>(std::min(c / 4 + 1, 16));
        ASSERT_EQ(rows.size(), expected_rows) << c;
        ASSERT_EQ(world.game.instances(type::DeathFader).size(), 1u) << c;
        const FrameObject& fader = *world.game.first(type::DeathFader);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r]->y, static_cast<int>(r) * 32) << c;
            EXPECT_EQ(rows[r]->layer, static_cast<int>(kCurtainLayer));
            EXPECT_EQ(rows[r]->color.get_blend_coefficient(), 90);
            EXPECT_GT(rows[r]->get_layer_position(), fader.get_layer_position()) << c;
        }

        const int blend = fader.color.get_blend_coefficient();
        if (c <= 75) {
            EXPECT_EQ(blend, 255) << c;
        } else {
            EXPECT_EQ(blend, std::max(255 - 4 * (c - 75), 0)) << c;
        }
        if (c == 76) {
            EXPECT_EQ(blend, 251);
        }
        if (c == 138) {
            EXPECT_EQ(blend, 3);
        }
        if (c == 139) {
            EXPECT_EQ(blend, 0);
        }
        if (c == 0) {
            const auto& sprite = static_cast<const Active&>(fader);
            EXPECT_EQ(sprite.x_scale, 25);
            EXPECT_EQ(sprite.y_scale, 16);
            EXPECT_EQ(sprite.layer, static_cast<int>(kCurtainLayer));
        }
        EXPECT_EQ(frame.next_frame, -1) << c;
    }
    // Count 150 asked for "Jump To Gameplay", and the manager went there.
    EXPECT_EQ(world.game.current_frame_index(), kJumpToGameplay);
}

TEST(DeathSequence, TheWorldFreezesAndTheAmbianceStops) {
    AlchemistWorld world;
    world.tick();
    Active& spike = make(world, type::Dangers, world.alchemist().x, world.alchemist().y, 12, 1);
    Active& smoke = static_cast<Active&>(world.create(type::StepSmoke, 40, 40));
    world.game.frame().set_frame_time(3);
    world.tick();
    EXPECT_TRUE(spike.stopped);
    EXPECT_TRUE(smoke.stopped);
    EXPECT_TRUE(world.alchemist().stopped);
    EXPECT_EQ(world.game.frame().frame_time, 0);
    // The one-time steps do not run again.
    for (int step = group_death_step_1; step <= group_death_step_7; ++step) {
        EXPECT_FALSE(world.game.flag(static_cast<Group>(step))) << step;
    }
    world.tick();
    EXPECT_EQ(world.game.instances(type::DeathFader).size(), 1u);
}

// The next visit starts from the slot file (the world's default save in the
// tutorial), whatever happened since, and play resumes at D + 153.
TEST(DeathSequence, TheNextVisitReloadsTheSaveAndPlaysAtDPlus153) {
    const std::string slot =
        "[Player]\nSalt=Unequipped\n\n[Position]\nDirection=0\nX=9\nX Map=1\nY=11\nY Map=0\n";
    for (const int slot_number : {0, 1}) {
        AlchemistWorld::use_game_pictures();
        GameplayHarness game(alchemist_world_folder(), slot_number);
        if (slot_number != 0) {
            game.write_slot(slot_number, slot);
        }
        game.start();
        game.ticks(2);
        const int start_x = slot_number == 0 ? 176 : 304;
        auto& self = static_cast<Active&>(*game.first(type::TheAlchemist));
        ASSERT_EQ(self.x, start_x);
        // Changes since the last save, lost by dying.
        game.ini(type::SavegameIni).set_group_string("Player", "Gold", "Unequipped");
        self.set_x(start_x + 40);
        auto& spike = static_cast<Active&>(
            *place_object(game.frame(), type::Dangers, self.x, self.y, AlchemistWorld::kLayer));
        spike.set_animation(12);

        game.tick();  // D: the death, count 0
        ASSERT_TRUE(game.flag(group_death));
        for (int c = 1; c <= 150; ++c) {
            ASSERT_EQ(game.current_frame_index(), kGameplay) << c;
            game.tick();
        }
        EXPECT_EQ(game.current_frame_index(), kJumpToGameplay);
        game.tick();  // D + 151: straight back
        EXPECT_EQ(game.current_frame_index(), kGameplay);
        game.tick();  // D + 152: the first tick of the visit builds the map
        EXPECT_FALSE(game.flag(group_play_running));
        game.tick();  // D + 153: play
        EXPECT_TRUE(game.flag(group_play_running)) << slot_number;
        const auto& again = static_cast<Active&>(*game.first(type::TheAlchemist));
        EXPECT_EQ(again.x, start_x) << slot_number;
        EXPECT_TRUE(again.visible);
        EXPECT_FALSE(game.flag(group_death));
        EXPECT_TRUE(game.flag(group_main));
        EXPECT_EQ(game.ini(type::SavegameIni).get_group_string("Player", "Gold", "none"), "none");
        EXPECT_EQ(game.instances(type::DropRow).size(), 0u);
    }
}

}  // namespace
