// Swimming and streams: below the map's one water surface the ground-and-air
// physics give way to the swimming group, where the Alchemist moves freely in
// both axes with damping, turns toward the keys' direction, animates faster
// when fast and leaves bubbles, until it rises above the surface. Streams push
// a swimmer sideways; the push decays out of them. Depends on
// gameplay/alchemist.h and the holders.
#include <cmath>
#include <cstdio>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/string_helpers.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

// Entry sets both the stored heading and the sprite's angle to this, so a swimmer that holds no
// key starts out facing down and has no turn to finish.
constexpr double kEntryHeading = 270;  // straight down
// At 7 degrees a tick, turning from 0 to 90 takes 13 ticks, the last one stopping exactly on the
// target.
constexpr double kTurnStep = 7;        // degrees a tick
constexpr double kFullTurn = 360;

// The animation speed follows the swimming speed: 50 at rest, 100 from 1000.
constexpr float kSlowAnimation = 50;
// Example: a swimming speed of 500 gives an animation speed of 50 + 500 / 1000 * 50 = 75.
constexpr float kFastAnimation = 100;
constexpr float kFastSwimSpeed = 1000;

constexpr int kBubbleAnimation = 1;
constexpr int kBubbleScaleChoices = 75;
constexpr double kBubbleMinScale = 0.25;
// The bubble's angle is the swimmer's angle plus a random offset that starts at -90, so the
// bubbles fan out across a half turn.
constexpr int kBubbleSpread = 181;  // degrees about the swimmer's angle
constexpr int kBubbleBlendBase = 100;
constexpr int kBubbleBlendChoices = 100;

constexpr unsigned kStreamDirection = 0;  // Stream value 0: +1 right, -1 left
// Inside a stream the push first decays by 100 and then grows by 200, so it gains 100 a tick after
// the first tick: 200, 300, 400 and so on, up to 3000. Out of a stream, 3000 decays to 0 in 30
// ticks.
constexpr double kStreamPushStep = 200;
constexpr double kStreamPushDecay = 100;
constexpr double kStreamPushMax = 3000;

}  // namespace

void Frame5::alchemist_enter_water() {
    const ObjectList& surfaces = get_instances(type::WaterSurface);
    // Entry needs exactly one surface, but the exit test needs only an empty list or a position
    // above the first surface. On a map with two surfaces, the Alchemist never enters the water.
    if (surfaces.size() == 1 && alchemist().y >= surfaces[0]->y &&
        ability(ability::kDisableSwim) == 0) {
        // Swimming replaces the physics group. The entry group makes block_swimming set up the
        // heading and animation on its next pass.
        groups.set(group_swimming, true);
        groups.set(group_physics, false);
        groups.set(group_swim_entry, true);
    }
}

double Frame5::swim_damping_divisor() {
    const double deceleration = ability(ability::kSwimDeceleration);
    // Example: a deceleration of 500 gives 1.5, so each tick the speeds shrink to two thirds
    // before the strokes are added.
    const double divisor = deceleration / 1000 + 1;
    if (std::isfinite(divisor) && divisor > 0) {
        return divisor;
    }
    // A divisor of 0 or less would blow the speeds up or flip them every tick.
    if (swim_warning_visit_ != visit_count) {
        swim_warning_visit_ = visit_count;
        std::printf(
            "Swim Deceleration %s gives no damping divisor; swimming speeds are not damped\n",
            double_to_string(deceleration).c_str());
        std::fflush(stdout);
    }
    return 1;
}

void Frame5::block_swimming() {
    using namespace alchemist_value;
    using namespace keyboard_value;

    in_group(group_swimming, [&] {
        Active& self = alchemist();
        ObjectValues& v = *self.alterables;
        const ObjectValues& keys = keyboard_variables();
        const double horizontal = keys.get(kHorizontalHeld);
        const double vertical = keys.get(kVerticalHeld);

        in_group(group_swim_entry, [&] {
            event();
            v.set(kSwimHeading, kEntryHeading);
            self.set_angle(kEntryHeading);
            self.set_animation(alchemist_animation::kSwimming);
            groups.set(group_swim_entry, false);
        });

        // Damping comes before the stroke and booster, so this tick's acceleration is first damped
        // on the next tick.
        event();
        {
            const double divisor = swim_damping_divisor();
            v.set(kXSpeed, v.get(kXSpeed) / divisor);
            v.set(kYSpeed, v.get(kYSpeed) / divisor);
        }

        event();
        {
            const double stroke = ability(ability::kSwimAcceleration);
            v.set(kXSpeed, v.get(kXSpeed) + stroke * horizontal);
            v.set(kYSpeed, v.get(kYSpeed) + stroke * vertical);
        }
        event();
        if (keys.get(kBoosterHeld) == 1) {
            const double boost = ability(ability::kBoosterAcceleration);
            v.set(kXSpeed, v.get(kXSpeed) + boost * horizontal);
            v.set(kYSpeed, v.get(kYSpeed) + boost * vertical);
        }

        event();
        // The vertical key is negated, so a vertical value of 1 gives atan2(-1, 0) = -90, which
        // wraps to 270, the same heading as entry. The turn group is set again only while a key is
        // held, so the swimmer stops turning as soon as the keys are let go.
        if (horizontal != 0 || vertical != 0) {
            v.set(kSwimHeading,
                  wrap_value_int(static_cast<float>(math_atan2(-vertical, horizontal)),
                                 static_cast<float>(kFullTurn)));
            groups.set(group_swim_turn, true);
        }

        // Turning: one case a tick, the short way round.
        in_group(group_swim_turn, [&] {
            const double angle = self.get_angle();
            const double target = v.get(kSwimHeading);
            // These compare the direct distance with the distances to the target moved a full turn
            // down and up. Example: angle 350, target 10 gives a direct distance of 340, 700 below
            // and 20 above, so the third test fails and the angle grows by 7.
            const double direct = std::fabs(angle - target);
            const bool below_is_longer = std::fabs(angle - (target - kFullTurn)) > direct;
            const bool above_is_longer = std::fabs(angle - (target + kFullTurn)) > direct;
            event();
            // When neither shifted target is closer, the angle steps straight toward the target,
            // capped at 7 degrees.
            if (below_is_longer && above_is_longer) {
                self.set_angle(approach_value_int(static_cast<float>(angle), kTurnStep,
                                                  static_cast<float>(target)));
                // Each case ends the group, so at most one 7-degree step is taken per tick.
                groups.set(group_swim_turn, false);
            }
            event();
            if (below_is_longer && !above_is_longer) {
                self.set_angle(angle + kTurnStep);
                groups.set(group_swim_turn, false);
            }
            event();
            if (above_is_longer && !below_is_longer) {
                self.set_angle(angle - kTurnStep);
                groups.set(group_swim_turn, false);
            }
        });

        event();
        const double speed =
            std::sqrt(v.get(kXSpeed) * v.get(kXSpeed) + v.get(kYSpeed) * v.get(kYSpeed));
        self.force_speed(truncate_to_int(map_range(static_cast<float>(speed), 0, kFastSwimSpeed,
                                                   kSlowAnimation, kFastAnimation, true)));

        event();
        // Moving the frame one on each tick above the threshold adds a frame to the animation's
        // own pace.
        if (speed > ability(ability::kFastAnimationThreshold)) {
            self.force_frame(self.get_frame() + 1);
            self.restore_frame();
        }

        event();
        if (speed > ability(ability::kBubbleThreshold)) {
            EventSelection selection(*this);
            auto& bubble = static_cast<Active&>(
                selection.create(create_object_of_type(type::WaterBubble, self.x, self.y).object,
                                 static_cast<unsigned>(self.layer)));
            bubble.set_scale(random_int(kBubbleScaleChoices) / 100.0 + kBubbleMinScale);
            bubble.set_angle(random_int(kBubbleSpread) + self.get_angle() - 90);
            bubble.set_animation(kBubbleAnimation);
            bubble.color.set_blend_coefficient(kBubbleBlendBase + random_int(kBubbleBlendChoices));
            bubble.move_in_front_of(&self);
        }

        event();
        {
            const ObjectList& surfaces = get_instances(type::WaterSurface);
            // The Y speed is capped at minus the minimum exit speed. Example: a Y speed of -200
            // with a minimum of 500 becomes -500, so the Alchemist always leaves the water rising
            // at least that fast.
            if (surfaces.empty() || self.y < surfaces[0]->y) {
                v.set(kYSpeed,
                      std::fmin(v.get(kYSpeed), -ability(ability::kMinimumWaterExitSpeed)));
                groups.set(group_physics, true);
                groups.set(group_swimming, false);
                groups.set(group_swim_exit, true);
            }
        }

        event();
        // Disabling swim mid-swim hands back to the physics group without the exit speed.
        if (ability(ability::kDisableSwim) == 1) {
            groups.set(group_physics, true);
            groups.set(group_swimming, false);
            groups.set(group_swim_exit, true);
        }
    });
}

void Frame5::alchemist_stream_push() {
    using alchemist_value::kStreamPush;
    Active& self = alchemist();
    ObjectValues& v = *self.alterables;

    event();
    // The push decays toward zero before any stream adds to it, so it never overshoots past zero
    // in either direction.
    if (v.get(kStreamPush) < 0) {
        v.set(kStreamPush, std::fmin(v.get(kStreamPush) + kStreamPushDecay, 0.0));
    }
    event();
    if (v.get(kStreamPush) > 0) {
        v.set(kStreamPush, std::fmax(v.get(kStreamPush) - kStreamPushDecay, 0.0));
    }

    // Only a swimmer is pushed; the Alchemist shows its movement shape here.
    for (const double direction : {1.0, -1.0}) {
        event();
        // The push is tested once per stream direction. A swimmer overlapping streams of both
        // directions gains +200 and then -200 in the same tick.
        if (!groups.active(group_swimming)) {
            continue;
        }
        EventSelection selection(*this);
        const bool in_stream = selection.keep(type::Stream, [&](FrameObject* stream) {
            // Only streams whose value 0 exactly equals 1 or -1 push. A stream with any other
            // value is ignored.
            return stream->alterables->get(kStreamDirection) == direction && self.overlaps(stream);
        });
        if (in_stream) {
            v.set(kStreamPush,
                  direction > 0 ? std::fmin(v.get(kStreamPush) + kStreamPushStep, kStreamPushMax)
                                : std::fmax(v.get(kStreamPush) - kStreamPushStep, -kStreamPushMax));
        }
    }
}
