// The plant builder: the blocks of categories 3 and 4, which dress a map with
// swaying plants, and the loops "Straw 0" and "Straw 1", which place one straw
// each for "P" and "p". Every plant is a Sine Rotator that keeps the random
// direction its constructor draws (one of its picture variants); the builder
// gives it a place, a picture, a size and its sway (period, phase, amplitude),
// which the scenery rules play. Depends on the builder's cell view
// (level/builder.h) and the decoration types' value indexes.
#include <optional>

#include "core/expression.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/decoration_types.h"
#include "objects/type_ids.h"
#include "runtime/active.h"

namespace {

// Sine Rotator animations.
constexpr int kStraw = 12;
constexpr unsigned kStrawLayer = 4;
constexpr unsigned kDarkStrawLayer = 5;
constexpr int kStrawAmplitude = 5;

// Periods in ticks: short for grass and straws, long for the tall plants.
enum class Period { short_sway, long_sway };

double random_period(Period period) {
    return period == Period::short_sway ? 300 + random_int(100) : 600 + random_int(200);
}

void make_black(Active& plant) {
    plant.color.r = plant.color.g = plant.color.b = 0;
}

// Value 3 := the period, then value 2 := a phase within it, value 4 := the
// amplitude: in that order, so the draws come period first.
void set_sway(Active& plant, Period period, int amplitude) {
    ObjectValues& values = *plant.alterables;
    values.set(sine_rotator::kPeriod, random_period(period));
    values.set(sine_rotator::kPhase,
               random_int(static_cast<int>(values.get(sine_rotator::kPeriod))));
    values.set(sine_rotator::kAmplitude, amplitude);
}

// One straw: a little to either side of the cell centre, in the lower half of
// the cell or below it.
void straw(Frame5& frame, unsigned layer, int y_offset, bool black) {
    const BuilderCell at(frame);
    Active* plant = create_level_active(frame, type::SineRotator, layer);
    if (plant == nullptr) {
        return;
    }
    // x is drawn before y.
    const double x = at.cx() + random_int(30) - 15;
    const double y = at.cy() + y_offset + random_int(32);
    place_at(*plant, x, y);
    plant->set_animation(kStraw);
    set_sway(*plant, Period::short_sway, kStrawAmplitude);
    if (black) {
        make_black(*plant);
    }
}

// A plant of the table: its place is (cx + rnd(16) - 8, cy + dy + rnd(spread))
// unless it stands on the centre; spread 0 draws nothing.
struct Plant {
    char character;
    unsigned layer;
    bool centred;
    int dy;
    int spread;
    int animation;
    std::optional<double> scale;
    Period period;
    int amplitude;
    bool black;
    bool random_rest_angle;
};

constexpr Plant kPlantsA[] = {
    {'G', 6, false, 16, 0, 17, 1.5, Period::short_sway, 5, false, false},
    {'g', 6, false, 96, 0, 17, 1.5, Period::short_sway, 3, false, false},
    {'\xA7', 5, true, 0, 0, 15, std::nullopt, Period::short_sway, 2, false, true},
    {'W', 3, false, 16, 24, 18, 1.5, Period::long_sway, 5, false, false},
    {'w', 7, false, 72, 36, 18, 2.0, Period::long_sway, 5, true, false},
    {'Y', 3, false, 22, 0, 20, 1.5, Period::long_sway, 1, false, false},
    {'y', 6, false, 52, 0, 20, 1.5, Period::long_sway, 1, true, false},
};

constexpr Plant kPlantsB[] = {
    {'j', 3, false, 16, 0, 16, 1.5, Period::short_sway, 5, false, false},
    {'I', 3, false, 48, 0, 13, 1.5, Period::short_sway, 5, false, false},
    {'i', 2, false, 48, 0, 14, 2.0, Period::short_sway, 5, false, false},
    {'\xCF', 3, false, 16, 32, 19, 1.5, Period::short_sway, 3, false, false},
    {'\xEF', 7, false, 96, 32, 19, 2.0, Period::short_sway, 3, true, false},
};

void place_plant(Frame5& frame, const BuilderCell& at, const Plant& kind) {
    Active* plant = create_level_active(frame, type::SineRotator, kind.layer);
    if (plant == nullptr) {
        return;
    }
    if (kind.centred) {
        place_at(*plant, at.cx(), at.cy());
    } else {
        const double x = at.cx() + random_int(16) - 8;
        const double y = at.cy() + kind.dy + random_int(kind.spread);
        place_at(*plant, x, y);
    }
    plant->set_animation(kind.animation);
    if (kind.scale) {
        plant->set_scale(*kind.scale);
    }
    set_sway(*plant, kind.period, kind.amplitude);
    if (kind.random_rest_angle) {
        plant->alterables->set(sine_rotator::kRestAngle, random_int(360));
    }
    if (kind.black) {
        make_black(*plant);
    }
}

}  // namespace

void Frame5::loop_straw_0() {
    event();
    straw(*this, kStrawLayer, 16, false);
}

void Frame5::loop_straw_1() {
    event();
    straw(*this, kDarkStrawLayer, 24, true);
}

void Frame5::builder_plants_a() {
    const BuilderCell at(*this);
    event();
    if (at.is('P')) {
        loop("Straw 0", 2, &Frame5::loop_straw_0);
        loop("Straw 1", 1, &Frame5::loop_straw_1);
    }
    event();
    if (at.is('p')) {
        loop("Straw 1", 1, &Frame5::loop_straw_1);
    }
    for (const Plant& kind : kPlantsA) {
        event();
        if (at.is(kind.character)) {
            place_plant(*this, at, kind);
        }
    }
}

void Frame5::builder_plants_b() {
    const BuilderCell at(*this);
    for (const Plant& kind : kPlantsB) {
        event();
        if (at.is(kind.character)) {
            place_plant(*this, at, kind);
        }
    }
}
