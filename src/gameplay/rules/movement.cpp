// Movement: the Alchemist's speeds become pixel steps, taken one pixel at a
// time against the obstacle mask of its layer. Horizontal steps follow
// one-pixel slopes up and down and stop at walls; vertical steps stop on
// floors and ceilings; probes around the final place give the contacts the
// next tick's physics reads; leaving the 800x512 screen asks for the
// neighbouring map. For every obstacle test the Alchemist wears a one-frame
// collision shape; the animation, frame and angle the player sees are saved
// first and put back by the restore step. Depends on gameplay/alchemist.h.
#include <cmath>
#include <string>

#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/alchemist.h"
#include "gameplay/frame5.h"
#include "runtime/active.h"

namespace {

const std::string kYMoveLoop = "Alchemist Y Move";
const std::string kXMoveLoop = "Alchemist X Move";
const std::string kOverlapTestLoop = "Alchemist Overlap Test";

// Pixels the horizontal step probes above and below the Alchemist's feet.
constexpr int kProbeAbove = 2;
constexpr int kProbeSpan = 5;
constexpr int kRoofReach = 5;

double sign_of(double value) {
    return value > 0 ? 1 : (value < 0 ? -1 : 0);
}

}  // namespace

void Frame5::alchemist_restore_shown(bool with_angle) {
    using namespace alchemist_value;
    Active& self = alchemist();
    self.set_animation(truncate_to_int(self.alterables->get(kSavedAnimation)));
    self.force_frame(truncate_to_int(self.alterables->get(kSavedFrame)));
    self.restore_frame();
    if (with_angle) {
        self.set_angle(self.alterables->get(kSavedAngle));
    }
}

void Frame5::alchemist_danger_shape() {
    event();
    alchemist().set_animation(alchemist_animation::kDangerShape);
}

void Frame5::alchemist_cross_screen_edge(unsigned map_axis, int step) {
    global_values->set(map_axis, global_values->get(map_axis) + step);
    groups.set(group_map_change, true);
    groups.set(group_play_running, false);
}

void Frame5::block_movement() {
    using namespace alchemist_value;
    Active& self = alchemist();
    ObjectValues& v = *self.alterables;

    // Speeds from world data can overflow to infinity or become NaN; such a
    // speed stops instead of poisoning the position.
    event();
    for (const unsigned speed : {kXSpeed, kYSpeed}) {
        if (!std::isfinite(v.get(speed))) {
            v.set(speed, 0);
        }
    }

    event();
    v.set(kSavedAnimation, self.get_animation());
    v.set(kSavedFrame, self.get_frame());
    v.set(kSavedAngle, self.get_angle());
    self.set_animation(alchemist_animation::kMoveShape);
    self.set_angle(0);

    alchemist_stream_push();

    event();
    v.set(kXToMove, v.get(kXToMove) + (v.get(kStreamPush) + v.get(kXSpeed)) / 256);
    v.set(kYToMove, v.get(kYToMove) + v.get(kYSpeed) / 256);

    // At exactly 0 the Alchemist keeps facing where it faced.
    event();
    if (v.get(kXSpeed) < 0) {
        self.set_direction(kFacingLeft);
    }
    if (v.get(kXSpeed) > 0) {
        self.set_direction(kFacingRight);
    }

    event();
    v.set(kXUnit, sign_of(v.get(kXToMove)));
    v.set(kYUnit, sign_of(v.get(kYToMove)));

    // A wall, a floor or a screen edge ends a move long before the cap; only a
    // speed from broken world data reaches it.
    event();
    groups.set(group_y_move, true);
    loop(kYMoveLoop, ::loop_count(std::fabs(v.get(kYToMove)), kMovementLoopCap),
         &Frame5::loop_alchemist_y_move);

    event();
    groups.set(group_x_move, true);
    loop(kXMoveLoop, ::loop_count(std::fabs(v.get(kXToMove)), kMovementLoopCap),
         &Frame5::loop_alchemist_x_move);

    // Only the fraction carries over, unless an obstacle stopped the move.
    in_group(group_y_move, [&] {
        event();
        v.set(kYToMove, v.get(kYToMove) - std::trunc(v.get(kYToMove)));
        groups.set(group_y_move, false);
    });
    in_group(group_x_move, [&] {
        event();
        v.set(kXToMove, v.get(kXToMove) - std::trunc(v.get(kXToMove)));
        groups.set(group_x_move, false);
    });

    // Contact probes around the place reached.
    const int x0 = self.x;
    const int y0 = self.y;
    event();
    for (const unsigned contact : {kWallLeft, kWallRight, kCeiling, kFloor, kRoofNear}) {
        v.set(contact, 0);
    }
    event();
    self.set_x(x0 - 1);
    self.set_animation(alchemist_animation::kSideShape);
    event();
    if (self.overlaps_background()) {
        v.set(kWallLeft, 1);
    }
    event();
    self.set_x(x0 + 1);
    event();
    if (self.overlaps_background()) {
        v.set(kWallRight, 1);
    }
    event();
    self.set_x(x0);
    self.set_y(y0 - 1);
    self.set_animation(alchemist_animation::kMoveShape);
    event();
    if (self.overlaps_background()) {
        v.set(kCeiling, 1);
    }
    event();
    self.set_y(y0 + 1);
    event();
    if (self.overlaps_background()) {
        v.set(kFloor, 1);
    }
    event();
    self.set_y(y0 - kRoofReach);
    event();
    if (self.overlaps_background()) {
        v.set(kRoofNear, 1);
    }
    event();
    self.set_y(y0);
}

void Frame5::loop_alchemist_y_move() {
    using namespace alchemist_value;
    in_group(group_y_move, [&] {
        Active& self = alchemist();
        ObjectValues& v = *self.alterables;

        event();
        self.set_y(truncate_to_int(self.y + v.get(kYUnit)));

        event();
        if (self.overlaps_background()) {
            self.set_y(truncate_to_int(self.y - v.get(kYUnit)));
            v.set(kYSpeed, 0);
            v.set(kYToMove, 0);
            groups.set(group_y_move, false);
        }

        // The vertical loop leaves the angle at 0 until the restore step.
        event();
        if (self.y < 0) {
            alchemist_cross_screen_edge(global_value::kMapY, -1);
            self.set_y(height);
            alchemist_restore_shown(false);
        }
        event();
        if (self.y > height) {
            alchemist_cross_screen_edge(global_value::kMapY, 1);
            self.set_y(0);
            alchemist_restore_shown(false);
        }
    });
    // Later passes would have no effect: end the loop at once.
    if (!groups.active(group_y_move)) {
        set_loop_running(loop_running, kYMoveLoop, false);
    }
}

void Frame5::loop_alchemist_x_move() {
    using namespace alchemist_value;
    in_group(group_x_move, [&] {
        Active& self = alchemist();
        ObjectValues& v = *self.alterables;

        event();
        self.set_x(truncate_to_int(self.x + v.get(kXUnit)));
        self.set_y(self.y - kProbeAbove);
        for (unsigned probe = 0; probe < kStepProbeCount; ++probe) {
            v.set(kFirstStepProbe + probe, 0);
        }
        loop(kOverlapTestLoop, kProbeSpan, &Frame5::loop_alchemist_overlap_test);

        event();
        self.set_y(self.y - (kProbeSpan - kProbeAbove));

        // Slopes: at most one rule acts in a step.
        const auto probe = [&](int dy) { return v.get(kFirstStepProbe + kProbeAbove + dy); };
        const auto shift = [&](int dy) {
            self.set_y(self.y + dy);
            v.set(kYToMove, v.get(kYToMove) + dy);
            groups.set(group_overlap_found, false);
        };
        event();
        groups.set(group_overlap_found, true);
        in_group(group_overlap_found, [&] {
            // Each rule that acts clears the flag and so ends the group: the
            // rules form one chain in which the first that holds acts.
            event();
            if (v.get(kState) == alchemist_state::kHang && probe(-2) == 1 && probe(-1) == 0) {
                shift(-1);  // a hanger follows a roof that rises by a pixel
            } else if (probe(-1) == 0 && probe(0) == 1) {
                shift(-1);
            } else if (probe(1) == 0 && probe(2) == 1 && !groups.active(group_swimming) &&
                       ability(ability::kDownSlopeThreshold) > std::fabs(v.get(kXSpeed))) {
                shift(1);
            } else if (probe(0) == 1 && probe(1) == 0) {
                shift(1);
            } else {
                groups.set(group_overlap_found, false);
            }
        });

        // A wall: the step is undone, and the x speed is set so that it and the
        // stream push cancel in the next accumulation.
        event();
        if (probe(-1) == 1 && probe(0) == 1 && probe(1) == 1) {
            self.set_x(truncate_to_int(self.x - v.get(kXUnit)));
            v.set(kXSpeed, 0 - v.get(kStreamPush));
            v.set(kXToMove, 0);
            groups.set(group_x_move, false);
        }

        event();
        if (self.x < 0) {
            alchemist_cross_screen_edge(global_value::kMapX, -1);
            self.set_x(width);
            alchemist_restore_shown(true);
        }
        event();
        if (self.x > width) {
            alchemist_cross_screen_edge(global_value::kMapX, 1);
            self.set_x(0);
            alchemist_restore_shown(true);
        }
    });
    if (!groups.active(group_x_move)) {
        set_loop_running(loop_running, kXMoveLoop, false);
    }
}

void Frame5::loop_alchemist_overlap_test() {
    using namespace alchemist_value;
    Active& self = alchemist();
    event();
    if (self.overlaps_background()) {
        self.alterables->set(kFirstStepProbe + get_loop_index(kOverlapTestLoop), 1);
    }
    event();
    self.set_y(self.y + 1);
}
