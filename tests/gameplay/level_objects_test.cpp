// The level-object block through the gameplay harness: plants swaying, glows
// jittering and pulsing, fogs turning, fireflies on their spring, bubbles in
// streams and at the surface, waves, glimmers, the distortion, map effects,
// step smoke, altar pictures, people greeting and birds taking off. The
// objects are placed directly with the values the level builder gives them;
// play is paused (as with the inventory screen open), so the Alchemist stays
// where a test puts it while the block goes on running.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "core/expression.h"
#include "core/values.h"
#include "gameplay/rules/level_objects.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/ini.h"
#include "support/level_fixture.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr unsigned kLayer = 4;

class LevelObjects : public LevelFixture {
protected:
    void SetUp() override {
        build_map(std::vector<std::string>(16, std::string(26, '-')));
        tick();  // play starts
        frame.groups.set(group_play_running, false);
    }

    Active& make(int id, int x, int y) {
        FrameObject* object = place(id, kLayer);
        object->set_position(x, y);
        return static_cast<Active&>(*object);
    }
    ObjectValues& v(FrameObject& object) { return *object.alterables; }

    // Random draws made during one tick.
    std::uint64_t tick_draws() {
        const std::uint64_t before = game.random_draws();
        tick();
        return game.random_draws() - before;
    }
    // The first n draws the shared generator would make from seed 0, which is
    // then the seed again for the next tick.
    static std::vector<int> draws_from_seed_0(std::initializer_list<int> ranges) {
        set_random_seed(0);
        std::vector<int> draws;
        for (const int n : ranges) {
            draws.push_back(random_int(n));
        }
        set_random_seed(0);
        return draws;
    }
    // Whether the object is still listed under its type; the object itself is
    // not read, since it may have been deleted.
    bool alive(int type_id, const FrameObject* object) {
        for (FrameObject* listed : frame.get_instances(type_id)) {
            if (listed == object) {
                return true;
            }
        }
        return false;
    }
};

// ---- Plants, glows, fogs, fireflies -----------------------------------------

TEST_F(LevelObjects, SineRotatorsSwayAboutTheirRestAngle) {
    using namespace sine_rotator;
    struct Case {
        double phase_before, rest_angle, angle;
    };
    const Case cases[] = {
        {99, 0, 10},      // a quarter period: the full amplitude
        {299, 0, 350},    // three quarters: the full amplitude the other way
        {399, 30, 30},    // the phase wraps to 0: the rest angle
        {199, 200, 200},  // half way: back through the rest angle
    };
    std::vector<Active*> plants;
    for (const Case& c : cases) {
        Active& plant = make(type::SineRotator, 100, 100);
        v(plant).set(kPeriod, 400);
        v(plant).set(kAmplitude, 10);
        v(plant).set(kPhase, c.phase_before);
        v(plant).set(kRestAngle, c.rest_angle);
        plants.push_back(&plant);
    }
    EXPECT_EQ(tick_draws(), 0u);
    for (std::size_t i = 0; i < plants.size(); ++i) {
        EXPECT_EQ(v(*plants[i]).get(kPhase), std::fmod(cases[i].phase_before + 1, 400)) << i;
        EXPECT_NEAR(std::fmod(plants[i]->get_angle() + 180, 360) - 180,
                    std::fmod(cases[i].angle + 180, 360) - 180, 1e-4)
            << i;
    }
    EXPECT_EQ(plants[0]->get_angle(), 10);
    EXPECT_EQ(plants[1]->get_angle(), 350);
}

TEST_F(LevelObjects, GlowsJitterInTypeOrderAndPulseOnlyWithAPeriod) {
    using namespace glow;
    // Made in the order Glow 4, Glow 1, Glow 3; the draws go by type: 1, 3, 4.
    Active& pulse_start = make(type::Glow4, 50, 50);
    Active& still = make(type::Glow1, 60, 60);
    Active& pulse_quarter = make(type::Glow3, 70, 70);
    still.color.set_blend_coefficient(77);
    v(still).set(kPulseFrom, 10);
    v(still).set(kPulseTo, 20);
    for (Active* glow : {&pulse_start, &pulse_quarter}) {
        v(*glow).set(kPulseFrom, 100);
        v(*glow).set(kPulseTo, 200);
        v(*glow).set(kPeriod, 60);
    }
    v(pulse_start).set(kPhase, 59);
    v(pulse_quarter).set(kPhase, 14);

    const std::vector<int> jitter = draws_from_seed_0({41, 41, 41});
    EXPECT_EQ(tick_draws(), 3u);
    const auto turned = [](int draw) { return std::fmod(draw - 20 + 360, 360); };
    EXPECT_EQ(still.get_angle(), turned(jitter[0]));
    EXPECT_EQ(pulse_quarter.get_angle(), turned(jitter[1]));
    EXPECT_EQ(pulse_start.get_angle(), turned(jitter[2]));

    EXPECT_EQ(still.color.get_blend_coefficient(), 77);
    EXPECT_EQ(v(still).get(kPhase), 0);
    EXPECT_EQ(v(pulse_start).get(kPhase), 0);
    EXPECT_EQ(pulse_start.color.get_blend_coefficient(), 150);  // mid-way, rising
    EXPECT_EQ(v(pulse_quarter).get(kPhase), 15);
    EXPECT_EQ(pulse_quarter.color.get_blend_coefficient(), 200);
}

TEST_F(LevelObjects, FogsTurnByFactorTimesStep) {
    Active& turning = make(type::Fog5, 0, 0);
    Active& still = make(type::Fog6, 0, 0);
    v(turning).set(fog::kTurning, 1);
    v(turning).set(fog::kStep, 2.5);
    v(still).set(fog::kStep, 9);
    still.set_angle(40);
    run_ticks(2);
    EXPECT_EQ(turning.get_angle(), 5);
    EXPECT_EQ(still.get_angle(), 40);
}

TEST_F(LevelObjects, AFireflyAtRestIsFaintUnstretchedAndDrawsThreeTimes) {
    using namespace firefly;
    Active& firefly = make(type::Firefly, 200, 200);
    v(firefly).set(kHomeX, 200);
    v(firefly).set(kHomeY, 200);
    EXPECT_EQ(tick_draws(), 3u);
    EXPECT_EQ(firefly.color.get_blend_coefficient(), 200);
    EXPECT_EQ(firefly.x_scale, 1.0);
    EXPECT_GE(firefly.y_scale, 0.2 - 1e-6);
    EXPECT_LE(firefly.y_scale, 1.7 + 1e-6);
    EXPECT_EQ(v(firefly).get(kDistance), 0);
    // Only the push, damped by 3 %: at most 55 * 0.97 on each axis.
    EXPECT_LE(std::fabs(v(firefly).get(kVelocityX)), 55 * 0.97 + 1e-9);
    EXPECT_LE(std::fabs(v(firefly).get(kVelocityY)), 55 * 0.97 + 1e-9);
}

TEST_F(LevelObjects, FirefliesArePulledHomeAndStretchWhenFast) {
    using namespace firefly;
    // Without the random push the spring is exact. Away from home on x, level
    // with it on y: the pull is -p on x and +p on y.
    Active& away = make(type::Firefly, 240, 100);
    v(away).set(kHomeX, 200);
    v(away).set(kHomeY, 100);
    v(away).set(kPush, 0);
    // Fast, undamped, at home: it moves 4 pixels and is pulled back a little.
    Active& fast = make(type::Firefly, 300, 300);
    v(fast).set(kHomeX, 300);
    v(fast).set(kHomeY, 300);
    v(fast).set(kPush, 0);
    v(fast).set(kDamping, 100);
    v(fast).set(kVelocityX, 400);
    v(fast).set(kRemainderX, 0.5);
    tick();

    EXPECT_EQ(away.x, 240);
    EXPECT_EQ(v(away).get(kDistance), 40);
    EXPECT_DOUBLE_EQ(v(away).get(kVelocityX), 97.0 / 100 * -8);
    EXPECT_DOUBLE_EQ(v(away).get(kVelocityY), 97.0 / 100 * 8);
    EXPECT_NEAR(away.get_angle(), 45, 1e-4);
    EXPECT_EQ(away.color.get_blend_coefficient(), 200);

    EXPECT_EQ(fast.x, 304);
    EXPECT_EQ(fast.y, 300);
    EXPECT_DOUBLE_EQ(v(fast).get(kRemainderX), 0.5);
    EXPECT_DOUBLE_EQ(v(fast).get(kVelocityX), 400 - 0.8);
    EXPECT_DOUBLE_EQ(v(fast).get(kVelocityY), 0.8);
    EXPECT_EQ(fast.x_scale, 3.5);
    EXPECT_EQ(fast.color.get_blend_coefficient(), 0);
    EXPECT_NEAR(fast.get_angle(), 180 - std::atan2(0.8, 399.2) * 180 / std::numbers::pi, 1e-4);
}

// ---- Water and effect sprites -------------------------------------------------

TEST_F(LevelObjects, BubblesTakeTheFirstOverlappingStreamsDriftAndDecay) {
    Active& far_stream = make(type::Stream, 600, 100);  // touches no bubble
    v(far_stream).set(stream::kPush, 1);
    Active& left_stream = make(type::Stream, 300, 300);
    v(left_stream).set(stream::kPush, -1);
    Active& right_stream = make(type::Stream, 300, 300);
    v(right_stream).set(stream::kPush, 1);
    Active& bubble = make(type::WaterBubble, 300, 300);
    Active& outside = make(type::WaterBubble, 100, 450);
    ASSERT_TRUE(bubble.overlaps(&right_stream));
    ASSERT_FALSE(outside.overlaps(&left_stream));

    tick();
    EXPECT_EQ(v(bubble).get(water_bubble::kDrift), -44);
    EXPECT_EQ(bubble.x, 296);
    EXPECT_EQ(v(outside).get(water_bubble::kDrift), 0);
    EXPECT_EQ(outside.x, 100);

    // Out of the streams the drift decays a unit a tick.
    for (Active* stream : {&far_stream, &left_stream, &right_stream}) {
        stream->set_position(-500, -500);
    }
    std::vector<int> xs;
    for (int t = 0; t < 4; ++t) {
        tick();
        xs.push_back(bubble.x);
    }
    EXPECT_THAT(xs, ElementsAre(292, 288, 284, 280));
    EXPECT_EQ(v(bubble).get(water_bubble::kDrift), -40);
    EXPECT_EQ(bubble.y, 300);  // nothing here moves a bubble up or down
}

TEST_F(LevelObjects, BubblesPopNearTheSurfaceAndStayInADryMap) {
    // No surface on this map: the surface test is skipped, the frame goes on.
    Active& stray = make(type::WaterBubble, 100, 0);
    std::string out = capture_stdout([&] { run_ticks(3); });
    EXPECT_EQ(out, "");
    EXPECT_TRUE(alive(type::WaterBubble, &stray));

    make(type::WaterSurface, 0, 200);
    Active& popping = make(type::WaterBubble, 100, 209);
    Active& staying = make(type::WaterBubble, 100, 210);
    tick();
    EXPECT_FALSE(alive(type::WaterBubble, &stray));
    EXPECT_FALSE(alive(type::WaterBubble, &popping));
    EXPECT_TRUE(alive(type::WaterBubble, &staying));
}

TEST_F(LevelObjects, WavesSwellToTheirHeightAtHalfLifeAndEnd) {
    using namespace water_wave;
    Active& wave = make(type::WaterWave, 100, 200);
    std::vector<double> scales;
    for (int t = 0; t < 40; ++t) {
        tick();
        scales.push_back(wave.y_scale);
    }
    EXPECT_NEAR(scales[0], 1.25 * (1 - std::cos(2 * std::numbers::pi / 40)) / 2, 1e-6);
    EXPECT_NEAR(scales[19], 1.25, 1e-6);
    EXPECT_NEAR(scales[39], 0, 1e-6);
    EXPECT_TRUE(alive(type::WaterWave, &wave));
    tick();  // age 41 > life 40
    EXPECT_FALSE(alive(type::WaterWave, &wave));
}

TEST_F(LevelObjects, GlimmersArePlacedAnewAtPhaseZeroAndFadeOverTheirPeriod) {
    using namespace water_surface_glimmer;
    Active& fading = make(type::WaterSurfaceGlimmer, 0, 200);
    v(fading).set(kPhase, 4);
    v(fading).set(kBrightest, 100);
    v(fading).set(kPeriod, 10);
    Active& fresh = make(type::WaterSurfaceGlimmer, 0, 200);
    v(fresh).set(kPeriod, 0);  // placed before its phase advances
    const int width = fresh.get_box_edge(2) - fresh.get_box_edge(0);
    ASSERT_GT(width, 800);

    const std::vector<int> draws = draws_from_seed_0({width - 800, 25, 225});
    EXPECT_EQ(tick_draws(), 3u);
    EXPECT_EQ(fresh.x, -draws[0]);
    EXPECT_EQ(v(fresh).get(kPeriod), draws[1] + 5);
    EXPECT_EQ(v(fresh).get(kBrightest), draws[2]);
    EXPECT_EQ(v(fresh).get(kPhase), 1);

    EXPECT_EQ(fading.x, 0);
    EXPECT_EQ(v(fading).get(kPhase), 5);
    EXPECT_EQ(fading.color.get_blend_coefficient(), 100);  // brightest at half the period
    for (int t = 0; t < 4; ++t) {
        tick();
    }
    EXPECT_EQ(v(fading).get(kPhase), 9);
    tick();
    EXPECT_EQ(v(fading).get(kPhase), 0);
    EXPECT_EQ(fading.color.get_blend_coefficient(), 255);
    EXPECT_EQ(fading.x, 0);  // moved only in the next tick
}

TEST_F(LevelObjects, TheDistortionMovesLeftEverySecondTickAndWraps) {
    Active& distortion = make(type::WaterDistortion, -125, 200);
    std::vector<int> xs;
    for (int t = 0; t < 6; ++t) {
        tick();
        xs.push_back(distortion.x);
    }
    EXPECT_THAT(xs, ElementsAre(-125, -126, -126, -127, -127, 0));
}

TEST_F(LevelObjects, AnEffectCountsDownThenShowsItsAnimationOnce) {
    using namespace effect;
    Active& effect = make(type::Effect, 300, 300);
    v(effect).set(kCountdown, 1);
    run_ticks(2);
    EXPECT_EQ(v(effect).get(kCountdown), -1);
    EXPECT_FALSE(effect.visible);
    EXPECT_EQ(effect.get_animation(), 0);

    const std::vector<int> pause = draws_from_seed_0({450});
    EXPECT_EQ(tick_draws(), 1u);
    EXPECT_TRUE(effect.visible);
    EXPECT_EQ(effect.get_animation(), 12);
    EXPECT_EQ(v(effect).get(kCountdown), 100 + pause[0]);
    // It keeps its animation, so the countdown rests from now on.
    run_ticks(3);
    EXPECT_TRUE(effect.visible);
    EXPECT_EQ(v(effect).get(kCountdown), 100 + pause[0]);
}

TEST_F(LevelObjects, StepSmokeRisesTurnsFadesAndIsLastDrawnAt240) {
    using namespace step_smoke;
    Active& puff = make(type::StepSmoke, 400, 300);
    v(puff).set(kTurn, 5);
    std::vector<int> blends;
    int y = puff.y;
    for (int t = 0; t < 31; ++t) {
        EXPECT_EQ(tick_draws(), 1u);
        EXPECT_GE(puff.y - y, -2);
        EXPECT_LE(puff.y - y, 1);
        y = puff.y;
        blends.push_back(puff.color.get_blend_coefficient());
    }
    EXPECT_EQ(blends.front(), 0);
    EXPECT_EQ(blends.back(), 240);
    EXPECT_EQ(puff.get_angle(), 155);
    EXPECT_TRUE(alive(type::StepSmoke, &puff));
    tick();
    EXPECT_FALSE(alive(type::StepSmoke, &puff));
}

// ---- Altars, people, birds --------------------------------------------------

class AltarPictures : public LevelObjects {
protected:
    void SetUp() override {
        LevelObjects::SetUp();
        std::filesystem::create_directories(world.at("Item in Level"));
        const std::vector<uint8_t> png = png_encode::encode(
            png_encode::Rgba(4, 4, png_encode::rgba(200, 100, 50)), png_encode::Form::Rgba8);
        std::ofstream(world.at("Item in Level/Ember.png"), std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()),
                   static_cast<std::streamsize>(png.size()));
        game.global_strings().set(global_string::kWorldFolder, world.path());
        altar = static_cast<ActivePicture*>(place(type::ItemInLevel, kLayer));
        altar->alterable_strings->set(item_in_level::kAltar, "Moon Altar");
    }
    std::string shown() { return altar->alterable_strings->get(item_in_level::kShown); }

    TempDir world;
    ActivePicture* altar = nullptr;
};

TEST_F(AltarPictures, ShowTheFirstItemByNameAndNothingWhenEmptied) {
    EXPECT_EQ(capture_stdout([&] { tick(); }), "");  // no group: nothing shown, nothing loaded
    EXPECT_EQ(shown(), "");

    // Stored in the same tick as the picture changes.
    savegame().set_group_string("Moon Altar", "Salt", "Stored");
    savegame().set_group_string("Moon Altar", "Ember", "Stored");
    tick();
    EXPECT_EQ(shown(), "Ember");
    ASSERT_NE(altar->own_picture, nullptr);
    EXPECT_EQ(altar->own_picture->width, 4);
    EXPECT_EQ(altar->file_name, world.path() + "/Item in Level/Ember.png");

    savegame().delete_group_item("Moon Altar", "Salt");
    savegame().delete_group_item("Moon Altar", "Ember");
    EXPECT_EQ(capture_stdout([&] { tick(); }), "");
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(altar->own_picture, nullptr);
    EXPECT_EQ(altar->get_collision()->picture, nullptr);
}

TEST_F(AltarPictures, AnItemNameThatLeavesTheWorldFolderIsRefusedOnce) {
    savegame().set_group_string("Moon Altar", "Ember", "Stored");
    tick();
    ASSERT_NE(altar->own_picture, nullptr);
    savegame().set_group_string("Moon Altar", "../../Secret", "Stored");
    EXPECT_EQ(capture_stdout([&] { tick(); }),
              "Refused path outside the world folder: Item in Level/../../Secret.png\n");
    EXPECT_EQ(shown(), "../../Secret");
    EXPECT_EQ(altar->own_picture, nullptr);
    EXPECT_EQ(capture_stdout([&] { tick(); }), "");
}

class People : public LevelObjects {
protected:
    Active& person(int x, int y, double reach) {
        Active& p = make(type::People, x, y);
        p.set_animation(18);
        p.force_frame(65535);
        p.restore_frame();
        v(p).set(people::kTriggerDistance, reach);
        return p;
    }
    void alchemist_at(int x, int y) { alchemist().set_position(x, y); }
    double armed(Active& p) { return v(p).get(people::kArmed); }
};

TEST_F(People, ArmBeyondTheReachAndGreetWithinItAtTheSameHeight) {
    Active& right_watcher = person(400, 300, 130);
    const int last_frame = right_watcher.get_frame();
    ASSERT_GT(last_frame, 0);

    struct Step {
        int x, y;
        double armed;
        bool greets;
    };
    const Step steps[] = {
        {270, 300, 0, false},  // on the left: the person watches the right
        {530, 300, 0, false},  // exactly 130 to the right: not beyond it
        {531, 300, 1, false},  // beyond: armed
        {529, 332, 1, false},  // within, but 32 lower
        {529, 268, 1, false},  // within, but 32 higher
        {529, 331, 0, true},   // within and level: greets
        {450, 300, 0, false},  // no second greeting until armed again
    };
    for (const Step& s : steps) {
        alchemist_at(s.x, s.y);
        tick();
        EXPECT_EQ(armed(right_watcher), s.armed) << s.x << "," << s.y;
        if (s.greets) {
            EXPECT_EQ(right_watcher.get_frame(), 0) << s.x << "," << s.y;
        }
    }
}

TEST_F(People, OnlyTheFirstAlternativeArmsWhileItSelectsAnybody) {
    Active& right_watcher = person(400, 300, 130);
    Active& left_watcher = person(700, 300, -130);
    alchemist_at(540, 300);  // beyond both reaches
    tick();
    EXPECT_EQ(armed(right_watcher), 1);
    EXPECT_EQ(armed(left_watcher), 0);

    alchemist_at(300, 300);  // the first alternative selects nobody now
    tick();
    EXPECT_EQ(armed(left_watcher), 1);

    // A left watcher greets an Alchemist come within reach on its left.
    alchemist_at(571, 300);
    tick();
    EXPECT_EQ(armed(left_watcher), 0);
    EXPECT_EQ(left_watcher.get_frame(), 0);
}

class Birds : public LevelObjects {
protected:
    Active& bird(double x, double y) {
        Active& b = make(type::Birdfly, static_cast<int>(x), static_cast<int>(y));
        b.set_animation(birdfly::kResting);
        for (unsigned i : {birdfly::kPerchX, birdfly::kExactX}) {
            v(b).set(i, x);
        }
        for (unsigned i : {birdfly::kPerchY, birdfly::kExactY}) {
            v(b).set(i, y);
        }
        return b;
    }
    std::string state(Active& b) { return b.alterable_strings->get(birdfly::kState); }
};

TEST_F(Birds, TakeOffAtTheAlarmDistanceAndSettleBeyondIt) {
    using namespace birdfly;
    Active& b = bird(400, 299.5);
    alchemist().set_position(400, 449);  // 149.5 away
    EXPECT_EQ(tick_draws(), 3u);         // in flight: target x, target y, countdown
    EXPECT_EQ(state(b), "Action");
    EXPECT_EQ(b.get_animation(), birdfly::kFlying);
    EXPECT_EQ(v(b).get(kFlightPointX), 400);
    EXPECT_EQ(v(b).get(kFlightPointY), 249.5);
    EXPECT_GE(v(b).get(kTargetX), 370);
    EXPECT_LE(v(b).get(kTargetX), 430);
    EXPECT_GE(v(b).get(kTargetY), 219.5);
    EXPECT_LE(v(b).get(kTargetY), 279.5);
    EXPECT_GE(v(b).get(kTargetCountdown) + 1, 25);
    EXPECT_LE(v(b).get(kTargetCountdown) + 1, 49);
    // A tenth of the way to the target.
    EXPECT_DOUBLE_EQ(v(b).get(kExactY), 299.5 + (v(b).get(kTargetY) - 299.5) * 100 / 1000);
    EXPECT_EQ(b.y, static_cast<int>(v(b).get(kExactY)));

    alchemist().set_position(400, 450);  // 150.5: beyond the alarm distance
    tick();
    EXPECT_EQ(state(b), "Rest");
    EXPECT_EQ(b.get_animation(), birdfly::kResting);
    EXPECT_EQ(v(b).get(kTargetX), 400);  // no wander at rest
    EXPECT_EQ(v(b).get(kTargetY), 299.5);
}

TEST_F(Birds, AtExactlyTheAlarmDistanceTheBirdFliesUpAndPicksTargetsEveryFewTicks) {
    using namespace birdfly;
    Active& b = bird(400, 300);
    alchemist().set_position(490, 420);  // 150 away: a 90-120-150 triangle
    tick();
    EXPECT_EQ(state(b), "Action");
    // In flight it hovers about the point 50 pixels above the perch.
    std::vector<double> countdowns;
    for (int t = 0; t < 200; ++t) {
        tick();
        countdowns.push_back(v(b).get(kTargetCountdown));
        EXPECT_GE(b.x, 370 - 1);
        EXPECT_LE(b.x, 430);
    }
    EXPECT_EQ(*std::min_element(countdowns.begin(), countdowns.end()), 0);
    EXPECT_LE(*std::max_element(countdowns.begin(), countdowns.end()), 48);
    EXPECT_NEAR(b.y, 250, 31);
}

}  // namespace
