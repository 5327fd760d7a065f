// Exploders and bullets through the gameplay harness: an exploder shows itself
// within its reach only with its ability on, bursts in the 62nd tick counted
// from the one in which it shows itself, once, into eight bullets that fly
// with sub-pixel steps, crumble on the floor and leave the screen; a spiker
// only becomes harmful. Exploders are placed as the level builder places them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/expression.h"
#include "gameplay/effects/effect_values.h"
#include "objects/creature_types.h"
#include "runtime/instance_ref.h"
#include "support/alchemist_world.h"

namespace {

using ::testing::Each;
using ::testing::ElementsAre;

// The Alchemist stands at (176, 368) on the floor from y 384.
constexpr int kX = AlchemistWorld::kStartX;
constexpr int kY = AlchemistWorld::kStartY;
// Up and to the right, 148.7 pixels away and off every bullet's line to the
// Alchemist; the bullets going down hit the floor.
constexpr int kExploderX = kX + 140;
constexpr int kExploderY = kY - 50;

// An "X" exploder as the level builder makes it; `spiker` makes an "x" one.
Active& place_exploder(AlchemistWorld& world, int x, int y, bool spiker = false) {
    auto& exploder = static_cast<Active&>(world.create(type::Exploder, x, y));
    exploder.set_animation(spiker ? exploder::kSpiker : exploder::kBursting);
    exploder.force_frame(0);
    if (spiker) {
        ObjectValues& v = *exploder.alterables;
        v.set(exploder::kBurstCountdown, -1);
        v.set(exploder::kReach, 300);
        v.set(exploder::kHarmfulWhenShown, 1);
        exploder.alterable_strings->set(exploder::kAbility, "Attract Spiker");
        v.set(exploder::kKind, 1);
    }
    return exploder;
}

double value(const FrameObject& object, int index) {
    return object.alterables->get(static_cast<unsigned>(index));
}

std::vector<PlayRequest> plays_since(AlchemistWorld& world, std::size_t from) {
    const std::vector<PlayRequest>& all = world.game.play_requests();
    return {all.begin() + static_cast<long>(from), all.end()};
}

std::vector<Active*> bullets(AlchemistWorld& world) {
    std::vector<Active*> found;
    for (FrameObject* bullet : world.game.instances(type::Bullet)) {
        found.push_back(static_cast<Active*>(bullet));
    }
    return found;
}

TEST(Exploders, ShowOnlyWithinReachAndWithTheirAbility) {
    struct Case {
        const char* name;
        int dx, dy;
        const char* ability;  // "Attract Exploder" in the abilities; null: missing
        bool shown;
    };
    const Case cases[] = {
        {"149 pixels", 149, 0, "1", true},
        {"150 pixels", 150, 0, "1", false},
        {"diagonal within reach", -100, -110, "1", true},  // 148.7
        {"ability off", 149, 0, "0", false},
        {"ability missing", 149, 0, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlchemistWorld world;
        if (c.ability != nullptr) {
            world.set_ability("Attract Exploder", c.ability);
        }
        Active& exploder = place_exploder(world, kX + c.dx, kY + c.dy);
        const std::size_t plays = world.game.play_requests().size();
        world.tick();
        EXPECT_EQ(value(exploder, exploder::kShown), c.shown ? 1 : 0);
        EXPECT_EQ(exploder.forced_frame, c.shown ? -1 : 0);
        EXPECT_EQ(value(exploder, kDeadlyValue), 0);  // an "X" exploder stays harmless
        const std::vector<PlayRequest> sounds = plays_since(world, plays);
        if (c.shown) {
            ASSERT_EQ(sounds.size(), 1u);
            EXPECT_EQ(sounds[0].what, "Exploder Appear");
            EXPECT_GE(sounds[0].frequency, 60000);
            EXPECT_LT(sounds[0].frequency, 65000);
        } else {
            EXPECT_TRUE(sounds.empty());
            EXPECT_DOUBLE_EQ(value(exploder, exploder::kRelativeDistance),
                             std::hypot(c.dx, c.dy) / 150);
        }
    }
}

TEST(Exploders, APickDrawsOnlyAmongCandidates) {
    AlchemistWorld world;  // "Attract Exploder" is off
    place_exploder(world, kX + 300, kY);
    world.tick();
    std::uint64_t draws = world.game.random_draws();
    world.tick();  // nothing in reach: no pick
    EXPECT_EQ(world.game.random_draws(), draws);

    Active& near = place_exploder(world, kX + 100, kY);
    draws = world.game.random_draws();
    world.tick();  // one candidate, picked, but its ability is off
    EXPECT_EQ(world.game.random_draws(), draws + 1);
    EXPECT_EQ(value(near, exploder::kShown), 0);
}

TEST(Exploders, BurstOnceInTheSixtySecondTickIntoEightBullets) {
    AlchemistWorld world;
    world.set_ability("Attract Exploder", "1");
    Active& exploder = place_exploder(world, kExploderX, kExploderY);
    world.tick();  // shown in this tick: the first of 62
    ASSERT_EQ(value(exploder, exploder::kShown), 1);
    world.ticks(60);
    EXPECT_TRUE(bullets(world).empty());
    EXPECT_EQ(value(exploder, exploder::kBurstCountdown), 1);

    const std::size_t plays = world.game.play_requests().size();
    world.tick();
    const std::vector<PlayRequest> sounds = plays_since(world, plays);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].what, "Exploder Attack");
    EXPECT_EQ(sounds[0].volume, 60);
    std::vector<double> angles;
    for (Active* bullet : bullets(world)) {
        angles.push_back(bullet->get_angle());
        EXPECT_EQ(bullet->get_animation(), 12);
        EXPECT_EQ(value(*bullet, bullet_value::kHarmful), 1);
        EXPECT_EQ(bullet->layer, exploder.layer);
        EXPECT_GT(bullet->get_layer_position(), exploder.get_layer_position());
    }
    EXPECT_THAT(angles, ElementsAre(0, 45, 90, 135, 180, 225, 270, 315));

    // Bullet 1 (45 degrees) moves 4.2426 pixels on each axis a tick and bullet
    // 2 goes straight up without drifting; both already moved in the burst tick.
    const InstanceRef diagonal = bullets(world)[1]->get_ref();
    const InstanceRef up = bullets(world)[2]->get_ref();
    auto offset = [&](const InstanceRef& ref) {
        const FrameObject& bullet = *ref.get();
        return std::vector<int>{bullet.x - kExploderX, bullet.y - kExploderY};
    };
    EXPECT_THAT(offset(diagonal), ElementsAre(4, -4));
    EXPECT_THAT(offset(up), ElementsAre(0, -6));
    world.ticks(4);
    EXPECT_THAT(offset(diagonal), ElementsAre(21, -21));
    EXPECT_THAT(offset(up), ElementsAre(0, -30));

    // Never again: the countdown rests at -1.
    world.ticks(5);
    EXPECT_EQ(value(exploder, exploder::kBurstCountdown), -1);
    EXPECT_EQ(world.game.instances(type::Bullet).size(), 8u);
}

TEST(Exploders, BulletsCrumbleOnTheFloorAndLeaveTheScreen) {
    AlchemistWorld world;
    world.set_ability("Attract Exploder", "1");
    Active& exploder = place_exploder(world, kExploderX, kExploderY);
    exploder.alterables->set(exploder::kBurstCountdown, 1);  // bursts in the next tick
    world.ticks(2);
    ASSERT_EQ(bullets(world).size(), 8u);
    const InstanceRef down = bullets(world)[6]->get_ref();

    // Straight down to the floor, then still and harmless, crumbling.
    int last_y = 0;
    while (down.get() != nullptr && static_cast<Active*>(down.get())->get_animation() == 12) {
        last_y = down.get()->y;
        world.tick();
    }
    ASSERT_NE(down.get(), nullptr);
    auto& crumbling = static_cast<Active&>(*down.get());
    EXPECT_EQ(crumbling.y, last_y + 6);
    EXPECT_EQ(crumbling.get_angle(), 0);
    EXPECT_THAT((std::vector<double>{value(crumbling, bullet_value::kHarmful),
                                     value(crumbling, bullet_value::kXSpeed),
                                     value(crumbling, bullet_value::kYSpeed)}),
                Each(0.0));
    const int landed = crumbling.y;
    int last_frame = -1;
    for (int tick = 0; tick < 60 && down.get() != nullptr; ++tick) {
        EXPECT_EQ(down.get()->y, landed);
        last_frame = static_cast<Active*>(down.get())->get_frame();
        world.tick();
    }
    EXPECT_EQ(down.get(), nullptr);
    EXPECT_EQ(last_frame, 22);  // destroyed in the tick that shows frame 23

    // The others fly off the screen or crumble too; none is left.
    world.ticks(120);
    EXPECT_TRUE(world.game.instances(type::Bullet).empty());
}

TEST(Exploders, TwoBurstingInOneTickFireFromTheFirstOnly) {
    AlchemistWorld world;
    Active& first = place_exploder(world, kExploderX, kExploderY);
    Active& second = place_exploder(world, kExploderX - 300, kExploderY);
    for (Active* exploder : {&first, &second}) {
        exploder->alterables->set(exploder::kShown, 1);
        exploder->alterables->set(exploder::kBurstCountdown, 1);
    }
    const std::size_t plays = world.game.play_requests().size();
    world.tick();
    EXPECT_EQ(plays_since(world, plays).size(), 1u);
    ASSERT_EQ(bullets(world).size(), 8u);
    EXPECT_EQ(bullets(world)[2]->x, first.x);  // the one going up
}

TEST(Exploders, ASpikerBecomesHarmfulAndNeverBursts) {
    AlchemistWorld world;
    world.set_ability("Attract Spiker", "1");
    Active& spiker = place_exploder(world, kX + 250, kY, true);
    const std::size_t plays = world.game.play_requests().size();
    world.tick();
    EXPECT_EQ(value(spiker, exploder::kShown), 1);
    EXPECT_EQ(value(spiker, kDeadlyValue), 1);
    const std::vector<PlayRequest> sounds = plays_since(world, plays);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].what, "Exploder Appear");
    EXPECT_GE(sounds[0].frequency, 42000);  // lower than an "X" exploder's
    EXPECT_LT(sounds[0].frequency, 46000);

    world.ticks(120);
    EXPECT_EQ(value(spiker, exploder::kBurstCountdown), -1);
    EXPECT_TRUE(world.game.instances(type::Bullet).empty());
}

}  // namespace
