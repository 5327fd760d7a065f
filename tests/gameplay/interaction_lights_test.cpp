// Interaction lights through the gameplay harness: one light per item
// container at the level set-up, at the container's action point; its blend
// coefficient and scale by the Alchemist's distance; full and spinning while
// its container is touched, also with the inventory screen open. The
// containers are placed as the level builder places them, before the set-up.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "gameplay/effects/effect_values.h"
#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "runtime/instance_ref.h"
#include "support/alchemist_world.h"

namespace {

using ::testing::ElementsAre;
using ::testing::Pointwise;

// The Alchemist's start. Containers are placed at offsets from it, so each offset is that
// container's distance from the Alchemist.
constexpr int kX = AlchemistWorld::kStartX;
constexpr int kY = AlchemistWorld::kStartY;
// The layer every interaction light is expected on.
constexpr unsigned kLightLayer = 9;

class InteractionLights : public ::testing::Test {
protected:
    // The harness is built on the Alchemist world folder. Game pictures are selected before the
    // visit starts.
    InteractionLights() : game(alchemist_world_folder()) {
        AlchemistWorld::use_game_pictures();
        game.start();
    }

    // Places an ItemContainer on the Alchemist world's layer, then sets its name, animation and
    // direction as the level builder would. It must be called before set_up_level, which makes one
    // light per container. The object is returned so tests can take its reference number.
    Active& container(const std::string& name, int x, int y, int animation = 0, int direction = 0) {
        auto& marker = static_cast<Active&>(
            *place_object(game.frame(), type::ItemContainer, x, y, AlchemistWorld::kLayer));
        marker.alterable_strings->set(item_container::kName, name);
        marker.set_animation(animation);
        marker.set_direction(direction);
        return marker;
    }
    // The first tick: the level set-up makes the lights, and the main group
    // updates them in the same tick.
    void set_up_level() { game.tick(); }
    // Writes the touched-container name into the frame variables. An empty name means nothing is
    // touched.
    void touch(const std::string& name) {
        game.first(kFrameVariablesType)
            ->alterable_strings->set(frame_string::kTouchedContainerName, name);
    }
    // Lights in instance order. The tests expect this to follow the order in which the containers
    // were placed.
    std::vector<Active*> lights() {
        std::vector<Active*> found;
        for (FrameObject* light : game.instances(type::PlayerInteractionLight)) {
            found.push_back(static_cast<Active*>(light));
        }
        return found;
    }

    GameplayHarness game;
};

// Worked numbers: a plain chest at x 100 gets its light at 100. A person facing direction 0 at 300
// gets it at 268, and one facing direction 16 at 500 gets it at 532, so the point moves 32 pixels
// by facing. Place counts 0, 1, 2 in order, and container holds each container's reference number.
TEST_F(InteractionLights, OneLightPerContainerAtItsActionPoint) {
    const Active& chest = container("Chest", 100, 100);
    const Active& facing_right =
        container("Ferryman", 300, 100, item_container::kPersonAnimation, 0);
    const Active& facing_left = container("Miller", 500, 100, item_container::kPersonAnimation, 16);
    set_up_level();

    using Light = std::tuple<int, int, int, double, double>;  // x, y, layer, place, container
    std::vector<Light> made;
    for (const Active* light : lights()) {
        made.emplace_back(light->x, light->y, light->layer,
                          light->alterables->get(light_value::kPlace),
                          light->alterables->get(light_value::kContainer));
    }
    EXPECT_THAT(made,
                ElementsAre(Light{100, 100, kLightLayer, 0, chest.get_ref().to_number()},
                            Light{268, 100, kLightLayer, 1, facing_right.get_ref().to_number()},
                            Light{532, 100, kLightLayer, 2, facing_left.get_ref().to_number()}));
}

// (60, -80) behaves exactly like (100, 0), so the distance is straight-line: sqrt(60² + 80²) =
// 100. Blend rises and scale falls as distance grows: 40 gives 120 and 1.0, 100 gives 182 and
// 0.85, 120 gives 203 and 0.75, 170 gives 255 and 0.5, 270 gives 255 and 0. Untouched lights keep
// angle 0 and direction 1.
TEST_F(InteractionLights, BrightenAndGrowAsTheAlchemistComesNear) {
    struct Case {
        int dx, dy;
        int blend;
        float scale;
    };
    const Case cases[] = {
        {40, 0, 120, 1.0f},   {100, 0, 182, 0.85f}, {60, -80, 182, 0.85f},
        {120, 0, 203, 0.75f}, {170, 0, 255, 0.5f},  {-270, 0, 255, 0.0f},
    };
    for (const Case& c : cases) {
        container("Chest", kX + c.dx, kY + c.dy);
    }
    set_up_level();
    std::vector<std::tuple<int, float, double, int>> shown, expected;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Active& light = *lights()[i];
        shown.emplace_back(light.color.get_blend_coefficient(), static_cast<float>(light.x_scale),
                           light.get_angle(), light.get_direction());
        expected.emplace_back(cases[i].blend, cases[i].scale, 0, 1);
    }
    EXPECT_EQ(shown, expected);
}

TEST_F(InteractionLights, ATouchedContainersLightsShineAndSpinAlsoInTheInventory) {
    container("Chest", kX + 100, kY);
    container("Chest", kX - 100, kY);  // the same name: touched together
    container("Box", kX + 120, kY);
    set_up_level();
    // Play runs once before it is paused, so the lights are checked in a paused state that starts
    // with play already under way.
    game.tick();                                         // play starts
    game.frame().groups.set(group_play_running, false);  // the inventory screen is open
    // Both containers named Chest match this name. The Box does not.
    touch("Chest");

    std::vector<float> angles;
    // While touched, both chest lights show blend 0, scale 1, direction 2 and the same angle,
    // which grows by 11.3 each tick even with play paused. The Box stays at direction 1 with blend
    // 203, its value for distance 120.
    for (int tick = 0; tick < 3; ++tick) {
        game.tick();
        angles.push_back(static_cast<float>(lights()[0]->get_angle()));
        for (const Active* chest : {lights()[0], lights()[1]}) {
            EXPECT_EQ(chest->color.get_blend_coefficient(), 0);
            EXPECT_EQ(chest->x_scale, 1.0);
            EXPECT_EQ(chest->get_direction(), 2);
            EXPECT_EQ(chest->get_angle(), lights()[0]->get_angle());
        }
        EXPECT_EQ(lights()[2]->get_direction(), 1);
        EXPECT_EQ(lights()[2]->color.get_blend_coefficient(), 203);
    }
    EXPECT_THAT(angles, Pointwise(::testing::FloatEq(), std::vector<float>{11.3f, 22.6f, 33.9f}));

    // Clearing the name returns the first light to angle 0, direction 1 and blend 182, the value
    // for distance 100.
    touch("");
    game.tick();
    EXPECT_EQ(lights()[0]->get_angle(), 0);
    EXPECT_EQ(lights()[0]->get_direction(), 1);
    EXPECT_EQ(lights()[0]->color.get_blend_coefficient(), 182);
}

// A container named "" matches the empty touched name. With nothing touched it therefore shines
// (direction 2, blend 0) even at distance 300, where an untouched light would show blend 255.
TEST_F(InteractionLights, ANamelessContainerShinesWhileNothingIsTouched) {
    container("", kX + 300, kY);
    set_up_level();
    EXPECT_EQ(lights()[0]->get_direction(), 2);
    EXPECT_EQ(lights()[0]->color.get_blend_coefficient(), 0);
}

// Destroys the chest while play is paused and only then touches its name. The light keeps
// direction 1 and blend 182 from distance 100, instead of shining.
TEST_F(InteractionLights, ALightWhoseContainerIsGoneKeepsItsLook) {
    Active& chest = container("Chest", kX + 100, kY);
    set_up_level();
    game.frame().groups.set(group_level_ready, false);  // play stays paused
    chest.destroy();
    game.tick();  // the chest is deleted at the end of this tick
    touch("Chest");
    game.tick();
    EXPECT_EQ(lights()[0]->get_direction(), 1);
    EXPECT_EQ(lights()[0]->color.get_blend_coefficient(), 182);
}

}  // namespace
