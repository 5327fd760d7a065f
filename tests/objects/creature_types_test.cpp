// The level creature and container types: starting values and strings, the
// people's and fish's long animations over the pictures the set has, the
// spiker's reach, which constructors draw a random direction, and which
// types are hidden or collide by their box.
#include "objects/creature_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/expression.h"
#include "graphics/image_table.h"
#include "objects/object_registry.h"
#include "runtime/active.h"
#include "runtime/active_picture.h"
#include "runtime/animation.h"

namespace {

// Takes ownership of a new registry object as an Active; the unique_ptr deletes it when it goes
// out of scope.
std::unique_ptr<Active> make_active(int id) {
    return std::unique_ptr<Active>(
        dynamic_cast<Active*>(object_registry().create(id, 0, 0).object));
}

// Returns nullptr when the animation has no entry. Otherwise it returns the record the direction
// shows after filling, which may be another direction's record.
const AnimationDirection* shown(int id, int animation, int direction) {
    const DirectionArray* directions = object_registry().animation_table(id)->find(animation);
    return directions == nullptr ? nullptr : (*directions)[direction];
}

void expect_values(const Active& object, const std::vector<double>& values) {
    // Compares alterables one by one from 0 with exact equality; values past the list are not
    // checked.
    for (size_t v = 0; v < values.size(); ++v) {
        EXPECT_EQ(object.alterables->get(unsigned(v)), values[v]) << object.name << " value " << v;
    }
}

TEST(CreatureTypes, StartingValuesAndStrings) {
    const auto walker = make_active(type::Walker);
    expect_values(*walker, {1, 0, 0, 5, 0, 48, 400, -3, 0});
    EXPECT_EQ(walker->alterable_strings->get(0), "Attract Hedgehog");
    EXPECT_EQ(walker->alterable_strings->get(1), "Repel Hedgehod");

    const auto bird = make_active(type::Birdfly);
    expect_values(*bird,
                  {300, 300, 300, 300, 0, 0, 0, 0, 0, 0, 30, 25, 25, 50, 90, 150, 0, 100, 0});
    // The bird starts in state "Rest" and uses its box for collisions.
    EXPECT_EQ(bird->alterable_strings->get(birdfly::kState), "Rest");
    EXPECT_TRUE(bird->collision_box);

    // Deadly at once, or only once shown.
    expect_values(*make_active(type::Dangers), {1, 0});
    const auto exploder = make_active(type::Exploder);
    expect_values(*exploder, {0, 0, 150, 62, 0, 0, 0, 0});
    EXPECT_EQ(exploder->alterable_strings->get(exploder::kAbility), "Attract Exploder");

    expect_values(*make_active(type::Effect), {60, 100, 450, 12, 0});
    expect_values(*make_active(type::People), {130, 0});

    // ItemInLevel is built as an ActivePicture, not an Active, so it is held as a raw object and
    // deleted at the end of the test.
    const NewObject item = object_registry().create(type::ItemInLevel, 0, 0);
    const auto* picture = dynamic_cast<ActivePicture*>(item.object);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->use_transparent);
    // The transparent colour is opaque black, with alpha 255.
    EXPECT_EQ(picture->transparent_color, Color(0, 0, 0, 255));
    EXPECT_EQ(picture->alterable_strings->get(item_in_level::kAltar), "");
    delete item.object;
}

TEST(CreatureTypes, PeopleEndOnTheirFirstPictureAndGoOnFromFrame30) {
    std::set<Image*> pictures_of_others;
    for (int p = 0; p < people::kPersonCount; ++p) {
        const int animation = people::kFirstPerson + p;
        const AnimationDirection* person = shown(type::People, animation, 0);
        ASSERT_NE(person, nullptr) << animation;
        // 73 frames, with frame 72 the same picture as frame 0, looping back to frame 30. After
        // the first pass, frames 30 to 72 repeat, and every pass ends on the first picture.
        ASSERT_EQ(person->frames.size(), 73u) << animation;
        EXPECT_EQ(person->frames[72], person->frames[0]) << animation;
        EXPECT_TRUE(person->loop);
        EXPECT_EQ(person->back_to, 30);
        EXPECT_EQ(person->max_speed, 50);
        // Each person has its own pictures.
        const std::set<Image*> own(person->frames.begin(), person->frames.end());
        for (Image* image : own) {
            EXPECT_EQ(pictures_of_others.count(image), 0u) << animation;
        }
        pictures_of_others.insert(own.begin(), own.end());
    }
    const auto person = make_active(type::People);
    person->set_animation(17);
    person->force_frame(65535);  // the level builder's "last frame"
    person->restore_frame();
    // Forcing 65535 and then restoring leaves the frame at 72, the last index of 73 frames, whose
    // picture is frame 0's.
    EXPECT_EQ(person->get_frame(), 72);
    EXPECT_EQ(person->get_image(), shown(type::People, 17, 0)->frames[0]);
}

TEST(CreatureTypes, LongAnimationsUseTheirTypesOwnPictures) {
    const AnimationDirection* fish = shown(type::ContainerDisplay, 18, 0);
    ASSERT_EQ(fish->frames.size(), 138u);
    const picture_manifest::PictureRange& range = picture_manifest::kFish;
    for (Image* frame : fish->frames) {
        bool inside = false;
        // Each fish frame must be one of the pictures from range.first up to but not including
        // range.first + range.count.
        for (int i = range.first; i < range.first + range.count; ++i) {
            inside = inside || frame == get_table_image(i);
        }
        EXPECT_TRUE(inside);
    }
    EXPECT_EQ(shown(type::ContainerDisplay, 17, 0)->frames.size(), 97u);

    // The two exploder kinds share no picture; flying shows resting's first six.
    const AnimationDirection* bursting = shown(type::Exploder, 1, 0);
    const AnimationDirection* spiker = shown(type::Exploder, 2, 0);
    EXPECT_EQ(bursting->back_to, 69);
    EXPECT_EQ(spiker->back_to, 36);
    // For every bursting picture, its count among the spiker frames must be zero.
    for (Image* image : bursting->frames) {
        EXPECT_EQ(std::count(spiker->frames.begin(), spiker->frames.end(), image), 0);
    }
    const AnimationDirection* resting = shown(type::Birdfly, 1, 0);
    const AnimationDirection* flying = shown(type::Birdfly, 2, 0);
    ASSERT_EQ(resting->frames.size(), 89u);
    // The flying frames must equal the first six resting frames, in the same order.
    EXPECT_EQ(flying->frames,
              std::vector<Image*>(resting->frames.begin(), resting->frames.begin() + 6));

    // Pairs of (direction, frame count) for walker animation 12.
    const int walking[][2] = {{0, 49}, {4, 12}, {12, 12}, {16, 49}};
    for (const auto& [direction, frames] : walking) {
        EXPECT_EQ(shown(type::Walker, 12, direction)->frames.size(), size_t(frames)) << direction;
    }
    // Directions 4 and 12 both have 12 frames, so only this pointer comparison, not a frame count,
    // shows which record direction 8 uses.
    EXPECT_EQ(shown(type::Walker, 12, 8), shown(type::Walker, 12, 12));  // 8 + 4 before 8 - 4
}

TEST(CreatureTypes, SpikerReachIsNeverZero) {
    std::set<int> reaches;
    for (unsigned k = 0; k < 2000; ++k) {
        // Seeds spread over the whole range: neighbouring seeds start alike.
        const int seed = static_cast<int>(k * 2654435761u);
        set_random_seed(seed);
        // The reach must come from a single draw of random_int(100) plus 300: a draw of 0 gives
        // 300, and a draw of 99 gives 399.
        const int reach = exploder::random_spiker_reach();
        EXPECT_GE(reach, 300) << seed;
        EXPECT_LE(reach, 399) << seed;
        reaches.insert(reach);
        set_random_seed(seed);
        EXPECT_EQ(reach, 300 + random_int(100)) << seed;  // one draw
    }
    // Over the 2000 seeds both ends of the range must occur, so neither 300 nor 399 is out of
    // reach.
    EXPECT_EQ(*reaches.begin(), 300);
    EXPECT_EQ(*reaches.rbegin(), 399);
}

TEST(CreatureTypes, DirectionsAtConstruction) {
    // A teleporter set to direction 1 shows its only record, direction 0's.
    const auto teleporter = make_active(type::Teleporter);
    EXPECT_EQ(teleporter->direction, 1);
    EXPECT_EQ(teleporter->get_image(), get_table_image(1372));
    // Dangers: every direction shows one of the six spikes.
    EXPECT_EQ(shown(type::Dangers, 12, 8)->index, 11);
    EXPECT_EQ(shown(type::Dangers, 12, 3)->index, 5);

    const struct {
        int id;
        bool draws;
    } cases[] = {
        {type::ContainerDisplay, true}, {type::Dangers, true},     {type::Exploder, true},
        {type::ItemContainer, false},   {type::Walker, false},     {type::Effect, false},
        {type::People, false},          {type::Birdfly, false},    {type::WinSprite, false},
        {type::HiddenSavepoint, false}, {type::Teleporter, false}, {type::ItemInLevel, false},
    };
    // The same draw-count check as in the catalogue test, using seed 11 and a range of 32.
    for (const auto& c : cases) {
        set_random_seed(11);
        const int first = random_int(32);
        const int second = random_int(32);
        ASSERT_NE(first, second);
        set_random_seed(11);
        // The object is deleted at once; only its effect on the random sequence is checked.
        delete object_registry().create(c.id, 0, 0).object;
        EXPECT_EQ(random_int(32), c.draws ? second : first) << c.id;
    }
}

TEST(CreatureTypes, HiddenTriggersAndCollisionShapes) {
    for (int id : {type::ItemContainer, type::Effect, type::WinSprite, type::HiddenSavepoint}) {
        EXPECT_FALSE(make_active(id)->visible) << id;
    }
    for (int id : {type::Walker, type::Dangers, type::Exploder, type::People, type::Teleporter}) {
        EXPECT_TRUE(make_active(id)->visible) << id;
    }
    const auto container = make_active(type::ItemContainer);
    // The item container collides by its box alone, while dangers and exploders collide by their
    // pictures.
    EXPECT_TRUE(container->collision->box_only);
    EXPECT_FALSE(make_active(type::Dangers)->collision->box_only);
    EXPECT_FALSE(make_active(type::Exploder)->collision->box_only);
    container->set_animation(item_container::kPersonAnimation);
    container->set_direction(16);
    // The container's person animation at direction 16 shows picture 1052.
    EXPECT_EQ(container->get_image(), get_table_image(1052));
}

}  // namespace
