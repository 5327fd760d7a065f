// The level decoration types: which directions show which record after the
// empty directions are filled, which constructors draw from the shared random
// generator, and the pictures and values they start with.
#include "objects/decoration_types.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/expression.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/animation.h"

namespace {

// Wraps a new registry object as an Active; the unique_ptr deletes it when it goes out of scope.
std::unique_ptr<Active> make_active(int id) {
    return std::unique_ptr<Active>(
        dynamic_cast<Active*>(object_registry().create(id, 0, 0).object));
}

// nullptr means the animation has no entry. Otherwise the result is the record the direction shows
// after empty directions are filled.
const AnimationDirection* shown(int id, int animation, int direction) {
    const DirectionArray* directions = object_registry().animation_table(id)->find(animation);
    return directions == nullptr ? nullptr : (*directions)[direction];
}

TEST(DecorationTypes, EmptyDirectionsShowTheNearestRecord) {
    // Each case gives a type, an animation, the direction asked for, and the index of the record
    // that direction must show.
    const struct {
        int id, animation, direction, record;
    } cases[] = {
        // Sine Rotator plants: the higher direction wins a tie.
        {type::SineRotator, 17, 3, 5},
        {type::SineRotator, 17, 8, 11},
        {type::SineRotator, 17, 24, 27},
        {type::SineRotator, 18, 5, 10},
        {type::SineRotator, 20, 16, 21},
        {type::StaticDecorationAnimation, 13, 31, 0},
        {type::StaticDecorationAnimation, 14, 2, 4},
        {type::WaterSurfaceGlimmer, 0, 4, 8},
        {type::WaterSurface, 0, 4, 3},
        {type::WaterSurface, 0, 20, 0},
        {type::WaterDistortion, 0, 8, 16},
    };
    for (const auto& c : cases) {
        const AnimationDirection* record = shown(c.id, c.animation, c.direction);
        ASSERT_NE(record, nullptr) << c.id << " " << c.animation << " " << c.direction;
        // The pointer must equal the one shown at the record's own direction, so a filled
        // direction shares that record instead of holding a copy. For example, SineRotator
        // animation 17 at direction 3 shows direction 5's record.
        EXPECT_EQ(record->index, c.record) << c.id << " " << c.animation << " " << c.direction;
        EXPECT_EQ(record, shown(c.id, c.animation, c.record));
    }
}

TEST(DecorationTypes, OnlyPlantsDecorationsAndGlimmersDrawADirection) {
    const struct {
        int id;
        bool draws;
    } cases[] = {
        {type::SineRotator, true},
        {type::StaticDecorationAnimation, true},
        {type::WaterSurfaceGlimmer, true},
        {type::Glow1, false},
        {type::Glow2, false},
        {type::Glow3, false},
        {type::Glow4, false},
        {type::Fog5, false},
        {type::Fog6, false},
        {type::Firefly, false},
        {type::WaterSurface, false},
        {type::WaterDistortion, false},
        {type::Stream, false},
    };
    for (const auto& c : cases) {
        // Eight seeds are tried. When a seed's first two draws are equal, drawing cannot be told
        // apart from not drawing, so that seed is skipped below.
        for (int seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
            set_random_seed(seed);
            const int first = random_int(32);
            const int second = random_int(32);
            set_random_seed(seed);
            const auto object = make_active(c.id);
            const int next = random_int(32);
            if (first != second) {
                EXPECT_EQ(next, c.draws ? second : first) << c.id << " seed " << seed;
            }
            if (c.id == type::WaterSurfaceGlimmer) {
                // The glimmer's drawn direction is always 8, 16 or 24.
                EXPECT_TRUE(object->direction == 8 || object->direction == 16 ||
                            object->direction == 24)
                    << object->direction;
            }
            if (c.id == type::SineRotator) {
                // Animation 0 has one picture whatever the direction.
                EXPECT_EQ(object->get_image(), get_table_image(97));
            }
        }
    }
}

TEST(DecorationTypes, StartingPicturesAndValues) {
    const auto surface = make_active(type::WaterSurface);
    // The water surface starts at direction 1, showing picture 263, and collides by its box.
    EXPECT_EQ(surface->direction, 1);
    EXPECT_EQ(surface->get_image(), get_table_image(263));
    EXPECT_TRUE(surface->collision_box);

    const auto distortion = make_active(type::WaterDistortion);
    EXPECT_EQ(distortion->get_image(), get_table_image(399));

    const auto glimmer = make_active(type::WaterSurfaceGlimmer);
    EXPECT_EQ(glimmer->alterables->get(water_surface_glimmer::kPeriod), 15);

    const auto firefly = make_active(type::Firefly);
    // Firefly alterables 0 to 5, in order.
    const double firefly_values[] = {0, 50, 97, 55, 0, 0};
    for (int v = 0; v < 6; ++v) {
        EXPECT_EQ(firefly->alterables->get(unsigned(v)), firefly_values[v]) << v;
    }

    // A stream at direction 0 is still; the level builder's directions run.
    EXPECT_EQ(shown(type::Stream, 0, 0)->frames.size(), 1u);
    EXPECT_EQ(shown(type::Stream, 0, 0)->max_speed, 0);
    for (int direction : {1, 2}) {
        const AnimationDirection* running = shown(type::Stream, 0, direction);
        EXPECT_EQ(running->frames.size(), 60u);
        EXPECT_EQ(running->max_speed, 100);
        EXPECT_TRUE(running->loop);
    }
    // The frame vectors are compared whole, so the two running directions must differ in at least
    // one picture or in the order of their pictures.
    EXPECT_NE(shown(type::Stream, 0, 1)->frames, shown(type::Stream, 0, 2)->frames);
}

TEST(DecorationTypes, EachGlowAndFogKeepsItsOwnTable) {
    const int ids[] = {type::Glow1, type::Glow2, type::Glow3, type::Glow4, type::Fog5, type::Fog6};
    // Every ordered pair of distinct ids is compared, 30 comparisons for six types, so no two of
    // them share a table.
    for (int a : ids) {
        for (int b : ids) {
            if (a != b) {
                EXPECT_NE(object_registry().animation_table(a),
                          object_registry().animation_table(b));
            }
        }
    }
    // Glow3 shows pictures 200 then 2179, and Fog6 shows 201, 2417 then 2418, in exactly those
    // orders.
    EXPECT_EQ(shown(type::Glow3, 0, 0)->frames,
              (std::vector<Image*>{get_table_image(200), get_table_image(2179)}));
    EXPECT_EQ(
        shown(type::Fog6, 0, 0)->frames,
        (std::vector<Image*>{get_table_image(201), get_table_image(2417), get_table_image(2418)}));
}

}  // namespace
