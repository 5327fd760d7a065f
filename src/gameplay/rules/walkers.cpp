// Walkers: the creatures the level builder puts on the ground. They stand
// still unless the Alchemist, within their reach, holds the ability that
// attracts them (they run at him) or the one that repels them (they run away;
// repelling wins, being applied last). A walker that runs into the obstacle
// mask steps back and stands; running walkers make footsteps and, when fast,
// smoke on the cadence of the main-group tick counter. They kill on contact
// through the death check. Depends on the walker's values
// (objects/creature_types.h), Modified Abilities and the sound request.
#include <cmath>
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/holders.h"
#include "objects/creature_types.h"
#include "objects/object_registry.h"
#include "objects/type_ids.h"
#include "runtime/active.h"
#include "runtime/selection.h"

namespace {

// A walker closer than this to the Alchemist, side to side, is out of reach.
constexpr double kTooClose = 32;

// Directions of the walker's pictures.
constexpr int kWalkingRight = 4;
constexpr int kWalkingLeft = 12;
constexpr int kStandingRight = 0;
constexpr int kStandingLeft = 16;

// Cadences on the main-group tick counter; a step of kFastStep pixels or more
// is fast.
constexpr double kFootstepEvery = 9;
constexpr double kFastEvery = 5;
constexpr double kFastStep = 4;

constexpr int kStepSmokeAnimation = 12;
constexpr unsigned kStepSmokeTurn = 1;
constexpr int kSmokeTurnChoices = 5;  // turn -2 .. 2 degrees a tick

// walkers_run without an ability condition.
constexpr int kNoAbility = -1;

double value(const FrameObject* walker, int index) {
    return walker->alterables->get(static_cast<unsigned>(index));
}

void set_value(FrameObject* walker, int index, double v) {
    walker->alterables->set(static_cast<unsigned>(index), v);
}

bool every(double ticks, double period) {
    return std::fmod(ticks, period) == 0;
}

// The step from a distance and a speed, in single precision: the speed's
// size pointing toward the Alchemist (away for a negative speed). At distance
// 0 a tie picks the first candidate, so the step is -|s| for either sign.
float toward(double distance, double speed) {
    const float s = static_cast<float>(speed);
    return nearest_value(static_cast<float>(distance), -s, s) * nearest_value(s, -1.0f, 1.0f);
}

// The first member of the list that passes, or null.
template <class Predicate>
FrameObject* first_where(const ObjectList& list, Predicate pass) {
    for (FrameObject* object : list) {
        if (pass(object)) {
            return object;
        }
    }
    return nullptr;
}

}  // namespace

void Frame5::block_walkers() {
    using namespace walker;
    const ObjectList walkers = get_instances(type::Walker);
    const Active& player = alchemist();

    event();
    for (FrameObject* w : walkers) {
        set_value(w, kStep, 0);
        set_value(w, kInReach, 0);
    }

    // The reach of the first walker decides for all of them.
    event();
    if (!walkers.empty()) {
        const FrameObject* first = walkers.front();
        const double dx = static_cast<double>(player.x) - first->x;
        const double dy = static_cast<double>(player.y) - first->y;
        if (std::fabs(dx) < value(first, kHorizontalReach) &&
            std::fabs(dy) < value(first, kVerticalReach) && std::fabs(dx) > kTooClose) {
            for (FrameObject* w : walkers) {
                set_value(w, kInReach, 1);
            }
        }
    }

    event();
    walkers_run(walkers, kNoAbility, kBaseSpeed);
    event();
    walkers_run(walkers, kAttractAbility, kAttractedSpeed);
    event();
    walkers_run(walkers, kRepelAbility, kRepelledSpeed);

    event();
    for (FrameObject* w : walkers) {
        if (value(w, kStep) != 0) {
            w->set_x(truncate_to_int(w->x + value(w, kStep)));
        }
    }
    event();
    for (FrameObject* w : walkers) {
        if (value(w, kStep) != 0 && !w->overlaps_background()) {
            const float way = nearest_value(static_cast<float>(value(w, kStep)), -1.0f, 1.0f);
            w->set_direction(truncate_to_int(8 - 4 * way));
        }
    }
    event();
    for (FrameObject* w : walkers) {
        if (w->overlaps_background()) {
            w->set_x(truncate_to_int(w->x - value(w, kStep)));
            set_value(w, kStep, 0);
        }
    }

    walker_footstep_and_smoke(walkers);

    event();
    for (FrameObject* w : walkers) {
        if (value(w, kStep) == 0 && w->direction == kWalkingRight) {
            w->set_direction(kStandingRight);
        }
    }
    event();
    for (FrameObject* w : walkers) {
        if (value(w, kStep) == 0 && w->direction == kWalkingLeft) {
            w->set_direction(kStandingLeft);
        }
    }
}

void Frame5::walkers_run(const ObjectList& walkers, int ability_string, int speed_value) {
    ObjectList reached = walkers;
    if (!filter_selection(reached,
                          [](FrameObject* w) { return value(w, walker::kInReach) == 1; })) {
        return;
    }
    // The ability is read from the first walker in reach, for all of them.
    if (ability_string != kNoAbility && ability(reached.front()->alterable_strings->get(
                                            static_cast<unsigned>(ability_string))) != 1) {
        return;
    }
    const double player_x = alchemist().x;
    for (FrameObject* w : reached) {
        set_value(w, walker::kStep, toward(player_x - w->x, value(w, speed_value)));
    }
}

void Frame5::walker_footstep_and_smoke(const ObjectList& walkers) {
    using namespace walker;
    const double ticks = frame_variables().get(frame_value::kMainTicks);
    auto moving = [](FrameObject* w) { return value(w, kStep) != 0; };
    auto fast_left = [](FrameObject* w) { return value(w, kStep) <= -kFastStep; };
    auto fast_right = [](FrameObject* w) { return value(w, kStep) >= kFastStep; };

    // Each alternative is tried only when the ones before it held for nobody.
    event();
    {
        FrameObject* source = nullptr;
        if (every(ticks, kFootstepEvery)) {
            source = first_where(walkers, moving);
        }
        if (source == nullptr && every(ticks, kFastEvery)) {
            source = first_where(walkers, fast_left);
        }
        if (source == nullptr && every(ticks, kFastEvery)) {
            source = first_where(walkers, fast_right);
        }
        if (source != nullptr) {
            request_sound(source->x, "Footstep", "Step Underwater=0");
        }
    }

    event();
    if (every(ticks, kFastEvery)) {
        FrameObject* source = first_where(walkers, fast_left);
        if (source == nullptr) {
            source = first_where(walkers, fast_right);
        }
        if (source != nullptr) {
            const auto& w = static_cast<const Active&>(*source);
            EventSelection selection(*this);
            auto& smoke = static_cast<Active&>(selection.create(
                create_object_of_type(type::StepSmoke, w.get_action_x(), w.get_action_y()).object,
                static_cast<unsigned>(w.layer)));
            smoke.set_animation(kStepSmokeAnimation);
            smoke.alterables->set(kStepSmokeTurn, random_int(kSmokeTurnChoices) - 2);
            smoke.move_in_front_of(&w);
        }
    }
}
