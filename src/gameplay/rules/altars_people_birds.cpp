// Altar pictures, people and birds of the level-object block: an altar shows
// the first item stored in it, a person plays its greeting when the Alchemist
// comes back to it from afar, and a bird rests on its perch, flies up when the
// Alchemist comes near, hovers about its flight point and settles again once
// the Alchemist has gone. Depends on the save game (Savegame Ini), the
// world-path check and rules/level_objects.h.
#include <cmath>
#include <string>

#include "core/expression.h"
#include "core/numeric.h"
#include "core/values.h"
#include "gameplay/frame5.h"
#include "gameplay/level/item_in_level.h"
#include "gameplay/rules/level_objects.h"
#include "objects/type_ids.h"
#include "runtime/active_picture.h"
#include "runtime/ini.h"

namespace {

// A person greets only an Alchemist at about its own height.
constexpr int kGreetingHeight = 32;

constexpr double kHalfTurn = 180;
constexpr double kApproachScale = 1000;

}  // namespace

void Frame5::altar_pictures() {
    using namespace item_in_level;
    INI& save = ini_object(type::SavegameIni);
    event();
    const ObjectList& pictures = get_instances(type::ItemInLevel);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        FrameObject& picture = *pictures[i];
        ObjectStrings& s = *picture.alterable_strings;
        // The first item of the altar's save-game group, in item-name order.
        const std::string item = save.get_group_item_name_at(s.view(kAltar), 0);
        if (s.view(kShown) != item) {
            s.set(kShown, item);
            show_item_in_level(static_cast<ActivePicture&>(picture),
                               global_strings->get(global_string::kWorldFolder), item);
        }
    }
}


void Frame5::people_greetings() {
    using namespace people;
    const Active& p = alchemist();
    // An event of two alternatives: the second is tried only when the first
    // selects nobody, and the actions go to the people of the one that did.
    const auto run_alternatives = [&](auto first, auto second, auto action) {
        event();
        bool any_first = false;
        for_each_active(*this, type::People, [&](Active& q) { any_first = any_first || first(q); });
        for_each_active(*this, type::People, [&](Active& q) {
            if (any_first ? first(q) : second(q)) {
                action(q);
            }
        });
    };
    const auto level_with_alchemist = [&](const Active& q) {
        return q.y < p.y + kGreetingHeight && q.y > p.y - kGreetingHeight;
    };

    // Armed while the Alchemist stands beyond the reach on the watched side.
    run_alternatives(
        [&](const Active& q) {
            const double reach = q.alterables->get(kTriggerDistance);
            return reach > 0 && p.x - reach > q.x;
        },
        [&](const Active& q) {
            const double reach = q.alterables->get(kTriggerDistance);
            return reach < 0 && p.x - reach < q.x;
        },
        [](Active& q) { q.alterables->set(kArmed, 1); });

    // An armed person greets an Alchemist come within reach on that side: its
    // animation plays again from the first frame.
    run_alternatives(
        [&](const Active& q) {
            const double reach = q.alterables->get(kTriggerDistance);
            return reach > 0 && p.x - reach < q.x && q.x < p.x && level_with_alchemist(q) &&
                   q.alterables->get(kArmed) == 1;
        },
        [&](const Active& q) {
            const double reach = q.alterables->get(kTriggerDistance);
            return reach < 0 && p.x - reach > q.x && q.x > p.x && level_with_alchemist(q) &&
                   q.alterables->get(kArmed) == 1;
        },
        [](Active& q) {
            q.alterables->set(kArmed, 0);
            q.force_frame(0);
            q.restore_frame();
        });
}

void Frame5::birds() {
    using namespace birdfly;
    const Active& p = alchemist();
    const auto each = [&](auto action) { for_each_active(*this, type::Birdfly, action); };
    const auto in_state = [](const Active& bird, const char* state) {
        return bird.alterable_strings->view(birdfly::kState) == state;
    };
    const auto needs_target = [&](const Active& bird, const char* state) {
        return bird.alterables->get(kTargetCountdown) == 0 && in_state(bird, state);
    };

    event();
    each([&](Active& bird) {
        ObjectValues& v = *bird.alterables;
        const double dx = v.get(kPerchX) - p.x;
        const double dy = v.get(kPerchY) - p.y;
        v.set(kPerchDistance, std::sqrt(dx * dx + dy * dy));
    });

    // Take off when the Alchemist comes within the alarm distance; settle
    // once it has gone. Either way a new target is picked at once.
    event();
    each([&](Active& bird) {
        ObjectValues& v = *bird.alterables;
        if (v.get(kPerchDistance) <= v.get(kAlarmDistance) && in_state(bird, kRestState)) {
            bird.alterable_strings->set(birdfly::kState, kFlightState);
            v.set(kTargetCountdown, 0);
            bird.set_animation(birdfly::kFlying);
        }
    });
    event();
    each([&](Active& bird) {
        ObjectValues& v = *bird.alterables;
        if (v.get(kPerchDistance) > v.get(kAlarmDistance) && in_state(bird, kFlightState)) {
            bird.alterable_strings->set(birdfly::kState, kRestState);
            v.set(kTargetCountdown, 0);
            bird.set_animation(birdfly::kResting);
        }
    });

    // The flight point, at the flight height from the perch in the heading.
    event();
    each([&](Active& bird) {
        if (needs_target(bird, kFlightState)) {
            ObjectValues& v = *bird.alterables;
            v.set(kFlightPointX,
                  v.get(kPerchX) -
                      v.get(kFlightPointDistance) * math_cos(v.get(kFlightPointAngle) + kHalfTurn));
        }
    });
    each([&](Active& bird) {
        if (needs_target(bird, kFlightState)) {
            ObjectValues& v = *bird.alterables;
            v.set(kFlightPointY,
                  v.get(kPerchY) +
                      v.get(kFlightPointDistance) * math_sin(v.get(kFlightPointAngle) + kHalfTurn));
        }
    });

    // A new target within the wander radius about the perch or the flight
    // point, and a new countdown; each a pass of its own, so the draws go
    // bird by bird for x, then for y, then for the countdowns.
    const auto pick_target = [&](const char* state, int centre_x, int centre_y, int radius) {
        event();
        const auto around = [&](const ObjectValues& v, int centre) {
            return v.get(centre) + random_int(truncate_to_int(2 * v.get(radius) + 1)) -
                   v.get(radius);
        };
        each([&](Active& bird) {
            if (needs_target(bird, state)) {
                bird.alterables->set(kTargetX, around(*bird.alterables, centre_x));
            }
        });
        each([&](Active& bird) {
            if (needs_target(bird, state)) {
                bird.alterables->set(kTargetY, around(*bird.alterables, centre_y));
            }
        });
        each([&](Active& bird) {
            if (needs_target(bird, state)) {
                ObjectValues& v = *bird.alterables;
                v.set(kTargetCountdown, v.get(kMinimumTargetTime) +
                                            random_int(truncate_to_int(v.get(kRandomTargetTime))));
            }
        });
    };
    pick_target(kRestState, kPerchX, kPerchY, kRestRadius);
    pick_target(kFlightState, kFlightPointX, kFlightPointY, kFlightRadius);

    // Close a part of the remaining distance to the target each tick.
    event();
    each([](Active& bird) {
        ObjectValues& v = *bird.alterables;
        v.add(kExactX, (v.get(kTargetX) - v.get(kExactX)) * v.get(kApproachRate) / kApproachScale);
    });
    each([](Active& bird) {
        ObjectValues& v = *bird.alterables;
        v.add(kExactY, (v.get(kTargetY) - v.get(kExactY)) * v.get(kApproachRate) / kApproachScale);
    });
    each([](Active& bird) { bird.set_x(truncate_to_int(bird.alterables->get(kExactX))); });
    each([](Active& bird) { bird.set_y(truncate_to_int(bird.alterables->get(kExactY))); });

    event();
    each([](Active& bird) { bird.alterables->sub(kTargetCountdown, 1); });
}
