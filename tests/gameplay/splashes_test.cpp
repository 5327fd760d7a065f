// Splashes through the gameplay harness, with the random generator at seed 0
// before the tick of the crossing: the under-water flag at the map's water
// surface, the five waves and the splash sound, the waves' drift, and the maps
// with no surface or two.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/expression.h"
#include "gameplay/effects/effect_values.h"
#include "graphics/shader.h"
#include "support/alchemist_world.h"

namespace {

using alchemist_value::kUnderWater;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr int kWaterType3 = 3;  // the surface's direction: the water's look

std::vector<Active*> waves(AlchemistWorld& world) {
    std::vector<Active*> found;
    for (FrameObject* wave : world.game.instances(type::WaterWave)) {
        found.push_back(static_cast<Active*>(wave));
    }
    return found;
}

// The splash sounds asked of the player since `from`.
std::vector<std::string> splashes_since(AlchemistWorld& world, std::size_t from) {
    std::vector<std::string> found;
    const std::vector<PlayRequest>& plays = world.game.play_requests();
    for (std::size_t i = from; i < plays.size(); ++i) {
        if (plays[i].what.rfind("Splash", 0) == 0) {
            found.push_back(plays[i].what);
        }
    }
    return found;
}

TEST(Splashes, SinkingRaisesFiveWavesAndPlaysTheSplash) {
    AlchemistWorld world;
    FrameObject& surface = world.create(type::WaterSurface, 0, 300);
    surface.set_direction(kWaterType3);
    const std::size_t plays = world.game.play_requests().size();
    set_random_seed(0);
    world.tick();  // the first tick of play: the Alchemist stands below the line

    EXPECT_EQ(world.value(kUnderWater), 1);
    using Wave = std::tuple<double, double, double, double>;  // x scale, life, height, speed
    std::vector<Wave> shapes;
    for (Active* wave : waves(world)) {
        shapes.emplace_back(wave->x_scale, wave->alterables->get(water_wave_value::kLife),
                            wave->alterables->get(water_wave_value::kHeight),
                            wave->alterables->get(water_wave_value::kSpeed));
        // At the crossing, on the surface, already drifted by its speed.
        EXPECT_EQ(wave->x,
                  AlchemistWorld::kStartX + wave->alterables->get(water_wave_value::kSpeed));
        EXPECT_EQ(wave->y, 300);
        EXPECT_EQ(wave->layer, static_cast<int>(AlchemistWorld::kLayer));
        EXPECT_EQ(wave->get_direction(), kWaterType3);
        EXPECT_EQ(wave->shader, subtract_shader);
    }
    EXPECT_THAT(shapes,
                ElementsAre(Wave{0.5, 20, 300, 0}, Wave{1, 35, 200, 1}, Wave{1, 37, 200, -1},
                            Wave{2, 92, 125, 2}, Wave{2, 81, 125, -2}));

    const std::vector<PlayRequest>& requests = world.game.play_requests();
    ASSERT_EQ(requests.size(), plays + 1);
    EXPECT_EQ(requests.back().what, "Splash Down");
    EXPECT_EQ(requests.back().frequency, 37527);
    EXPECT_EQ(requests.back().volume, 48);  // 80 at the effect volume 60

    // The waves drift apart by their speeds, one step a tick.
    world.ticks(4);
    std::vector<int> xs;
    for (Active* wave : waves(world)) {
        xs.push_back(wave->x - AlchemistWorld::kStartX);
    }
    EXPECT_THAT(xs, ElementsAreArray({0, 5, -5, 10, -10}));

    // The first wave (height 300, life 20) stands tallest at T + 9 and is gone
    // at T + 20, its life spent.
    world.ticks(5);
    ASSERT_EQ(waves(world).size(), 5u);
    EXPECT_EQ(waves(world)[0]->y_scale, 3.0);
    world.ticks(10);
    EXPECT_EQ(waves(world).size(), 5u);
    world.ticks(1);
    ASSERT_EQ(waves(world).size(), 4u);
    EXPECT_EQ(waves(world)[0]->x_scale, 1.0);
}

TEST(Splashes, SinkingAndRisingInConsecutiveTicksSplashTwice) {
    AlchemistWorld world;
    world.create(type::WaterSurface, 0, 300);
    const std::size_t plays = world.game.play_requests().size();
    world.tick();
    world.place(AlchemistWorld::kStartX, 250);
    world.tick();
    EXPECT_EQ(world.value(kUnderWater), 0);
    EXPECT_EQ(waves(world).size(), 10u);
    EXPECT_THAT(splashes_since(world, plays), ElementsAre("Splash Down", "Splash Up"));
}

// Where the Alchemist stands against the surfaces, and the flag before the
// tick: the flag after it, and whether a splash was made.
TEST(Splashes, TheFlagFollowsOnlyACrossingOfTheOneSurface) {
    struct Case {
        const char* name;
        std::vector<int> surfaces;  // the y of each; the Alchemist stands at 368
        double flag_before;
        double flag_after;
        bool splash;
    };
    const Case cases[] = {
        {"below the surface", {300}, 0, 1, true},
        {"above it", {400}, 1, 0, true},
        {"still below", {300}, 1, 1, false},
        {"still above", {400}, 0, 0, false},
        {"level and dry", {AlchemistWorld::kStartY}, 0, 0, false},
        {"level and wet", {AlchemistWorld::kStartY}, 1, 1, false},
        {"two surfaces", {300, 330}, 0, 0, false},
        {"two surfaces, wet", {400, 420}, 1, 1, false},
        {"no surface", {}, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AlchemistWorld world;
        for (int y : c.surfaces) {
            world.create(type::WaterSurface, 0, y);
        }
        world.values().set(kUnderWater, c.flag_before);
        const std::size_t plays = world.game.play_requests().size();
        world.tick();
        EXPECT_EQ(world.value(kUnderWater), c.flag_after);
        EXPECT_EQ(waves(world).size(), c.splash ? 5u : 0u);
        EXPECT_EQ(splashes_since(world, plays).size(), c.splash ? 1u : 0u);
    }
}

}  // namespace
