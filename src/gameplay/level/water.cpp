// Water: the builder's block of category 6 and the fast loop "Surface Effect".
// "~" lays a water surface across the whole screen at its row, with ten
// glimmers and, at the highest quality, a distortion overlay; "<" and ">"
// place the currents that push a swimmer; "S" and "s" place additive water
// sprites with an offset-shader companion at the better qualities. The map's
// "Water Type" picks the surface's look. Depends on the builder's cell view
// (level/builder.h), the map's items (level/map_items.h) and the shaders.
#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "gameplay/level/map_items.h"
#include "graphics/shader.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

constexpr unsigned kWaterLayer = 4;
constexpr unsigned kCompanionLayer = 5;
constexpr unsigned kDistortionLayer = 7;
// Static Decoration & Animation: the water sprite and its companion.
constexpr int kWaterSprite = 16;
constexpr int kWaterSpriteCompanion = 17;
constexpr double kWideSpriteScale = 0.75;    // "S": 0.75 .. 0.99
constexpr double kNarrowSpriteScale = 0.25;  // "s": 0.25 .. 0.49
constexpr double kNarrowCompanionScale = 0.5;
constexpr int kSpriteFrames = 62;  // drawn at random, clamped to the record
constexpr int kStreamFrames = 60;
constexpr int kSlowestSpeed = 80;  // forced speeds 80 .. 99
constexpr int kSpeedSpread = 20;
constexpr double kCompanionWidth = 3.0;
constexpr int kSurfacePictureWidth = 256;
constexpr int kSurfaceAboveCentre = 12;  // a surface sits 4 px below its row's top
constexpr double kDistortionScale = 8.0;
constexpr double kDistortionWidth = 0.3;
constexpr double kDistortionHeight = 0.1;
constexpr double kStreamScale = 2.5;
constexpr unsigned kStreamDirection = 0;  // Stream value 0: -1 left, +1 right
constexpr int kGlimmersPerSurface = 10;
// Water Surface Glimmer values.
constexpr unsigned kGlimmerPhase = 0;
constexpr unsigned kGlimmerBrightest = 1;
constexpr unsigned kGlimmerPeriod = 2;
// Quality settings at or below which the effects appear.
constexpr double kCompanionQuality = 1;
constexpr double kDistortionQuality = 0;

// The animation frame drawn at random, clamped to the record and left free to
// run on from there: forced and released at once.
void start_at_random_frame(Active& sprite, int frames) {
    sprite.force_frame(random_int(frames));
    sprite.restore_frame();
}

// "S" and "s": the additive sprite of animation 16 on the water layer.
void water_sprite(Frame5& frame, const BuilderCell& at, double smallest_scale) {
    Active* sprite = create_level_active(frame, type::StaticDecorationAnimation, kWaterLayer);
    if (sprite == nullptr) {
        return;
    }
    place_at(*sprite, at.cx(), at.cy());
    sprite->set_animation(kWaterSprite);
    sprite->set_x_scale(random_int(25) / 100.0 + smallest_scale);
    start_at_random_frame(*sprite, kSpriteFrames);
    sprite->force_speed(kSlowestSpeed + random_int(kSpeedSpread));
    sprite->set_shader(additive_shader);
}

// The companion of "S" and "s" that shifts what lies behind it.
void water_sprite_companion(Frame5& frame, const BuilderCell& at, bool narrow) {
    Active* companion =
        create_level_active(frame, type::StaticDecorationAnimation, kCompanionLayer);
    if (companion == nullptr) {
        return;
    }
    place_at(*companion, at.cx(), at.cy());
    companion->set_animation(kWaterSpriteCompanion);
    if (narrow) {
        companion->set_x_scale(kNarrowCompanionScale);
    }
    companion->force_speed(kSlowestSpeed + random_int(kSpeedSpread));
    companion->set_shader(offset_shader);
    companion->set_shader_parameter("width", kCompanionWidth);
    companion->set_shader_parameter("height", 0);
}

// A Water Surface across the screen at y, in the map's look.
Active* water_surface(Frame5& frame, double y) {
    Active* surface = create_level_active(frame, type::WaterSurface, kWaterLayer);
    if (surface == nullptr) {
        return nullptr;
    }
    if (y != 0) {
        place_at(*surface, 0, y);
    }
    surface->set_shader(subtract_shader);
    surface->set_scale(static_cast<double>(frame.width) / kSurfacePictureWidth);
    surface->set_direction(truncate_to_int(water_type(frame) + 1));
    return surface;
}

// A current on the water layer that pushes a swimmer by push (-1 or +1).
void stream(Frame5& frame, const BuilderCell& at, int direction, double push) {
    Active* current = create_level_active(frame, type::Stream, kWaterLayer);
    if (current == nullptr) {
        return;
    }
    place_at(*current, at.cx(), at.cy());
    current->set_scale(kStreamScale);
    current->set_direction(direction);
    current->force_speed(kSlowestSpeed + random_int(kSpeedSpread));
    start_at_random_frame(*current, kStreamFrames);
    current->set_shader(additive_shader);
    current->alterables->set(kStreamDirection, push);
}

}  // namespace

void Frame5::builder_water() {
    const BuilderCell at(*this);
    const double quality = global_values->get(global_value::kQuality);
    event();
    if (at.is('S')) {
        water_sprite(*this, at, kWideSpriteScale);
    }
    event();
    if (at.is('S') && quality <= kCompanionQuality) {
        water_sprite_companion(*this, at, false);
    }
    event();
    if (at.is('s')) {
        water_sprite(*this, at, kNarrowSpriteScale);
    }
    event();
    if (at.is('s') && quality <= kCompanionQuality) {
        water_sprite_companion(*this, at, true);
    }

    // A surface in the top row stays at (0, 0); further down it sits 4 px
    // below its row's top and gets its glimmers.
    const int row = get_loop_index("Terrain Y");
    event();
    if (at.is('~') && row == 0) {
        water_surface(*this, 0);
    }
    event();
    if (at.is('~') && row > 0) {
        water_surface(*this, at.cy() - kSurfaceAboveCentre);
        loop("Surface Effect", 1, &Frame5::loop_surface_effect);
    }
    event();
    if (at.is('~')) {
        EventSelection selection(*this);
        const int alchemist_y = get_instance(type::TheAlchemist)->y;
        if (selection.keep(type::WaterSurface,
                           [&](FrameObject* surface) { return surface->y < alchemist_y; })) {
            get_instance(type::TheAlchemist)->alterables->set(alchemist_value::kUnderWater, 1);
        }
    }
    event();
    if (at.is('~') && quality == kDistortionQuality) {
        const FrameObject& first = *get_instance(type::WaterSurface);
        auto* distortion = dynamic_cast<Active*>(
            place_object(*this, type::WaterDistortion, first.x, first.y, first.layer));
        if (distortion != nullptr) {
            distortion->set_layer(kDistortionLayer);
            distortion->set_scale(kDistortionScale);
            distortion->set_shader(offset_shader);
            distortion->set_shader_parameter("width", kDistortionWidth);
            distortion->set_shader_parameter("height", kDistortionHeight);
        }
    }

    event();
    if (at.is('<')) {
        stream(*this, at, 1, -1);
    }
    event();
    if (at.is('>')) {
        stream(*this, at, 2, 1);
    }
}

void Frame5::loop_surface_effect() {
    // Every glimmer sits at the map's first surface, whichever "~" made it.
    event();
    {
        const FrameObject& first = *get_instance(type::WaterSurface);
        for (int i = 0; i < kGlimmersPerSurface; ++i) {
            place_object(*this, type::WaterSurfaceGlimmer, first.x, first.y, first.layer);
        }
    }
    event();
    for (FrameObject* glimmer : ObjectList(get_instances(type::WaterSurfaceGlimmer))) {
        ObjectValues& values = *glimmer->alterables;
        values.set(kGlimmerPeriod, 5 + random_int(25));
        values.set(kGlimmerPhase, random_int(truncate_to_int(values.get(kGlimmerPeriod))));
        values.set(kGlimmerBrightest, random_int(225));
    }
}
