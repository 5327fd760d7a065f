// The builder's block of category 5: fireflies, walkers, resting birds and the
// two kinds of exploder. The builder only places them and gives them their
// starting values; their rules make them move, fly and fire. An exploder
// stands against each ground neighbour of its cell, turned away from it.
// Depends on the builder's cell view (level/builder.h) and the value indexes
// of the creature and decoration types.
#include <string>

#include "core/expression.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/builder.h"
#include "objects/creature_types.h"
#include "objects/decoration_types.h"
#include "objects/type_ids.h"
#include "runtime/active.h"

namespace {

constexpr unsigned kLevelLayer = 4;
constexpr int kFireflyGlowing = 1;
constexpr int kWalking = 12;
// Forcing a frame past the end shows the animation's last frame.
constexpr int kLastFrame = 65535;

void place_firefly(Frame5& frame, const BuilderCell& at) {
    Active* fly = create_level_active(frame, type::Firefly, kLevelLayer);
    if (fly == nullptr) {
        return;
    }
    place_at(*fly, at.cx(), at.cy());
    fly->alterables->set(firefly::kHomeX, at.cx());
    fly->alterables->set(firefly::kHomeY, at.cy());
    fly->set_animation(kFireflyGlowing);
}

void place_walker(Frame5& frame, const BuilderCell& at) {
    Active* creature = create_level_active(frame, type::Walker, kLevelLayer);
    if (creature == nullptr) {
        return;
    }
    place_at(*creature, at.cx(), at.cy());
    creature->set_animation(kWalking);
}

// A bird resting on its perch: up to 12 pixels either side of the centre, 15
// below it, at one of five sizes, on the last frame of its resting animation.
void place_bird(Frame5& frame, const BuilderCell& at) {
    Active* bird = create_level_active(frame, type::Birdfly, kLevelLayer);
    if (bird == nullptr) {
        return;
    }
    place_at(*bird, at.cx() + random_int(25) - 12, at.cy() + 15);
    bird->set_animation(birdfly::kResting);
    bird->force_frame(kLastFrame);
    bird->restore_frame();
    ObjectValues& values = *bird->alterables;
    values.set(birdfly::kPerchX, bird->x);
    values.set(birdfly::kPerchY, bird->y);
    values.set(birdfly::kExactX, bird->x);
    values.set(birdfly::kExactY, bird->y);
    bird->set_scale(random_int(5) * 0.1 + 0.5);
}

enum class ExploderKind { bursting, spiker };

// One exploder at the cell centre, turned away from the ground it stands on.
void exploder_against(Frame5& frame, const BuilderCell& at, ExploderKind kind, int angle) {
    Active* thing = create_level_active(frame, type::Exploder, kLevelLayer);
    if (thing == nullptr) {
        return;
    }
    place_at(*thing, at.cx(), at.cy());
    thing->set_animation(kind == ExploderKind::spiker ? exploder::kSpiker : exploder::kBursting);
    thing->force_frame(0);
    if (angle != 0) {
        thing->set_angle(angle);
    }
    if (kind == ExploderKind::bursting) {
        return;
    }
    ObjectValues& values = *thing->alterables;
    values.set(exploder::kBurstCountdown, -1);  // a spiker never bursts
    values.set(exploder::kReach, exploder::random_spiker_reach());
    values.set(exploder::kHarmfulWhenShown, 1);
    thing->alterable_strings->set(exploder::kAbility, "Attract Spiker");
    values.set(exploder::kKind, 1);
}

}  // namespace

void Frame5::builder_creatures() {
    const BuilderCell at(*this);
    event();
    if (at.is('*')) {
        place_firefly(*this, at);
    }
    event();
    if (at.is('!')) {
        place_walker(*this, at);
    }
    event();
    if (at.is('\xF6')) {
        place_bird(*this, at);
    }
    // Below, above, left, right: a neighbour that is ground gets an exploder
    // turned by its angle.
    const struct {
        const std::string& neighbour;
        int angle;
    } sides[] = {{at.below(), 0}, {at.above(), 180}, {at.left(), 270}, {at.right(), 90}};
    for (ExploderKind kind : {ExploderKind::bursting, ExploderKind::spiker}) {
        const char character = kind == ExploderKind::bursting ? 'X' : 'x';
        for (const auto& side : sides) {
            event();
            if (at.is(character) && at.is_ground(side.neighbour)) {
                exploder_against(*this, at, kind, side.angle);
            }
        }
    }
}
