// Splashes: when the Alchemist crosses the map's one water surface, down or
// up, its under-water flag follows, a splash sounds and the loop "Water
// Surface Effect" raises five waves at the point of crossing; every wave then
// drifts by its speed. The level-object rules make the waves swell and go.
// Depends on the Alchemist's values (gameplay/alchemist.h), the effect values
// and the sound request of effects/sound_loop.cpp.
#include <optional>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/effects/effect_values.h"
#include "gameplay/frame5.h"
#include "graphics/shader.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

// One wave of a splash; an empty field keeps the constructor's value.
struct WaveShape {
    std::optional<double> x_scale;
    int life;
    int life_spread;  // life + random_int(spread)
    std::optional<double> height;
    std::optional<double> speed;
};

// A narrow, tall, short-lived wave in place; two mid-sized ones drifting apart
// at one pixel a tick; two wide, low ones at two pixels a tick. All start flat.
const WaveShape kSplashWaves[] = {
    {0.5, 20, 0, 300, std::nullopt}, {std::nullopt, 35, 10, 200, 1},
    {std::nullopt, 35, 10, 200, -1}, {2.0, 80, 20, std::nullopt, 2},
    {2.0, 80, 20, std::nullopt, -2},
};
constexpr double kFlat = 0;

}  // namespace

void Frame5::block_splashes() {
    using alchemist_value::kUnderWater;
    Active& self = alchemist();
    ObjectValues& v = *self.alterables;
    // A map with two surfaces never splashes: the flag keeps the builder's value.
    auto one_surface = [&] { return get_instances(type::WaterSurface).size() == 1; };
    auto surface_y = [&] { return get_instances(type::WaterSurface)[0]->y; };

    // Sinking below the surface.
    event();
    if (one_surface() && self.y > surface_y() && v.get(kUnderWater) == 0) {
        v.set(kUnderWater, 1);
        loop("Water Surface Effect", 1, &Frame5::loop_water_surface_effect);
        request_sound(self.x, "Splash", "Down");
    }

    // Rising above it; level with the surface is neither.
    event();
    if (one_surface() && self.y < surface_y() && v.get(kUnderWater) == 1) {
        v.set(kUnderWater, 0);
        loop("Water Surface Effect", 1, &Frame5::loop_water_surface_effect);
        request_sound(self.x, "Splash", "Up");
    }

    event();
    if (get_instances(type::WaterSurface).empty()) {
        v.set(kUnderWater, 0);
    }

    // The waves drift, those of this tick's splash included.
    event();
    for (FrameObject* wave : get_instances(type::WaterWave)) {
        wave->set_x(truncate_to_int(wave->x + wave->alterables->get(water_wave_value::kSpeed)));
    }
}

void Frame5::loop_water_surface_effect() {
    for (const WaveShape& shape : kSplashWaves) {
        event();
        EventSelection selection(*this);
        const FrameObject* surface = selection.read(type::WaterSurface);
        if (surface == nullptr) {
            continue;
        }
        auto& wave = static_cast<Active&>(
            selection.create(create_object_of_type(type::WaterWave, surface->x, surface->y).object,
                             static_cast<unsigned>(surface->layer)));
        wave.set_x(alchemist().x);
        wave.set_shader(subtract_shader);
        wave.set_direction(surface->get_direction());  // the water's look, pictures included
        if (shape.x_scale) {
            wave.set_x_scale(*shape.x_scale);
        }
        wave.set_y_scale(kFlat);
        ObjectValues& values = *wave.alterables;
        values.set(water_wave_value::kLife, shape.life + random_int(shape.life_spread));
        if (shape.height) {
            values.set(water_wave_value::kHeight, *shape.height);
        }
        if (shape.speed) {
            values.set(water_wave_value::kSpeed, *shape.speed);
        }
    }
}
