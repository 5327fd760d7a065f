// Exploders and their bullets. A dormant exploder keeps its distance to the
// Alchemist in units of its reach; within reach, and with the ability named
// by its string 0 on, it shows itself with a sound (one exploder a tick, picked
// at random among those in reach). An "X" exploder bursts after its countdown
// into eight bullets, one per compass direction; an "x" exploder (spiker) only
// becomes harmful. Bullets fly with sub-pixel precision, crumble against the
// scenery and go when they leave the screen. Depends on the exploder values of
// objects/creature_types.h, the effect values, the Alchemist's abilities and
// the sound request of effects/sound_loop.cpp.
#include <cmath>
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/effects/effect_values.h"
#include "gameplay/frame5.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

constexpr int kBulletCount = 8;
constexpr double kBulletSpread = 45;  // degrees between two bullets
constexpr double kBulletSpeed = 6;    // pixels a tick
constexpr int kBulletFlying = 12;
constexpr int kBulletCrumbling = 13;
constexpr int kBulletCrumbled = 23;  // the crumbling's last frame, held
constexpr double kNever = -1;        // countdown of an exploder that does not burst

double value(const FrameObject* object, int index) {
    return object->alterables->get(static_cast<unsigned>(index));
}

void set(FrameObject& object, int index, double number) {
    object.alterables->set(static_cast<unsigned>(index), number);
}

}  // namespace

void Frame5::block_exploders() {
    using namespace exploder;

    // Distances: each exploder numbered by its place, then one pass per place.
    event();
    {
        ObjectList& exploders = get_instances(type::Exploder);
        spread_value(exploders, static_cast<unsigned>(kPlace), 0);
        loop("Exploder Calculate Distance", static_cast<double>(exploders.size()),
             &Frame5::loop_exploder_calculate_distance);
    }

    // Showing: one dormant exploder within reach, picked at random, shows
    // itself if its ability is on; when the pick falls on one whose ability is
    // off, none shows itself in this tick.
    event();
    {
        EventSelection selection(*this);
        ObjectList& candidates = selection.of_type(type::Exploder);
        const bool in_reach = filter_selection(candidates, [](FrameObject* exploder) {
            return value(exploder, kShown) == 0 && value(exploder, kRelativeDistance) < 1;
        });
        if (in_reach) {
            pick_random_instance(candidates);
            FrameObject& picked = *candidates.front();
            if (ability(picked.alterable_strings->get(kAbility)) == 1) {
                set(picked, kDeadlyValue, value(&picked, kHarmfulWhenShown));
                set(picked, kShown, 1);
                static_cast<Active&>(picked).restore_frame();
                request_sound(picked.x, "Exploder",
                              ("Appear Type " + double_to_string(value(&picked, kKind))).c_str());
            }
        }
    }

    event();
    for (FrameObject* exploder : get_instances(type::Exploder)) {
        if (value(exploder, kShown) == 1) {
            set(*exploder, kBurstCountdown,
                std::fmax(value(exploder, kBurstCountdown) - 1, kNever));
        }
    }

    // Burst: one sound, and all eight bullets from the first exploder whose
    // countdown ran out.
    event();
    {
        EventSelection selection(*this);
        const bool bursting = selection.keep(type::Exploder, [](FrameObject* exploder) {
            return value(exploder, kShown) == 1 && value(exploder, kBurstCountdown) == 0;
        });
        if (bursting) {
            request_sound(selection.object(type::Exploder)->x, "Exploder", "Attack");
            loop("Exploder", kBulletCount, &Frame5::loop_exploder);
        }
    }

    bullets_fly();
}

void Frame5::bullets_fly() {
    using namespace bullet_value;
    // Each event walks a copy: destroyed bullets stay listed until the tick ends.
    const ObjectList bullets = get_instances(type::Bullet);

    event();
    for (FrameObject* bullet : bullets) {
        bullet->alterables->add(kXRemainder, value(bullet, kXSpeed));
        bullet->alterables->add(kYRemainder, value(bullet, kYSpeed));
    }
    event();
    for (FrameObject* bullet : bullets) {
        bullet->set_x(truncate_to_int(static_cast<double>(bullet->x) +
                                      truncate_to_int(value(bullet, kXRemainder))));
        bullet->set_y(truncate_to_int(static_cast<double>(bullet->y) +
                                      truncate_to_int(value(bullet, kYRemainder))));
    }
    event();
    for (FrameObject* bullet : bullets) {
        for (unsigned remainder : {kXRemainder, kYRemainder}) {
            bullet->alterables->set(
                remainder, value(bullet, remainder) - truncate_to_int(value(bullet, remainder)));
        }
    }

    // A bullet that hits the scenery stops, turns straight and crumbles harmlessly.
    event();
    for (FrameObject* bullet : bullets) {
        if (bullet->overlaps_background()) {
            auto& sprite = static_cast<Active&>(*bullet);
            sprite.set_angle(0);
            sprite.alterables->set(kHarmful, 0);
            sprite.alterables->set(kXSpeed, 0);
            sprite.alterables->set(kYSpeed, 0);
            sprite.set_animation(kBulletCrumbling);
        }
    }
    event();
    for (FrameObject* bullet : bullets) {
        if (bullet->is_outside_frame()) {
            bullet->alterables->set(kHarmful, 0);
            bullet->destroy();
        }
    }
    event();
    for (FrameObject* bullet : bullets) {
        if (static_cast<Active*>(bullet)->get_frame() == kBulletCrumbled) {
            bullet->destroy();
        }
    }
}

void Frame5::loop_exploder_calculate_distance() {
    using namespace exploder;
    event();
    // The block numbered the exploders just before, so the one numbered i is
    // found at place i: the passes together walk the list once.
    FrameObject* exploder =
        find_spread_member(get_instances(type::Exploder), static_cast<unsigned>(kPlace),
                           get_loop_index("Exploder Calculate Distance"));
    if (exploder == nullptr || value(exploder, kShown) != 0) {
        return;  // a shown exploder keeps its last distance
    }
    const FrameObject& target = alchemist();
    const double dx = static_cast<double>(exploder->x) - target.x;
    const double dy = static_cast<double>(exploder->y) - target.y;
    set(*exploder, kRelativeDistance, std::sqrt(dx * dx + dy * dy) / value(exploder, kReach));
}

void Frame5::loop_exploder() {
    event();
    EventSelection selection(*this);
    const bool bursting = selection.keep(type::Exploder, [](FrameObject* exploder) {
        return value(exploder, exploder::kBurstCountdown) == 0;
    });
    if (!bursting) {
        return;
    }
    FrameObject& source = *selection.object(type::Exploder);
    const double heading = get_loop_index("Exploder") * kBulletSpread;  // 0 right, 90 up
    auto& bullet = static_cast<Active&>(
        selection.create(create_object_of_type(type::Bullet, source.x, source.y).object,
                         static_cast<unsigned>(source.layer)));
    bullet.set_animation(kBulletFlying);
    bullet.alterables->set(bullet_value::kXSpeed, math_cos(heading) * kBulletSpeed);
    bullet.alterables->set(bullet_value::kYSpeed, -(math_sin(heading) * kBulletSpeed));
    bullet.move_in_front_of(&source);
    bullet.set_angle(heading);
}
