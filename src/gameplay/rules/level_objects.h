// What the level-object block shares between its files: the alterable values
// of the level objects that only these rules (and the creators of short-lived
// sprites) use, and the one walk over a type's instances that every step of
// the block makes. Depends on the object types' value names, runtime/frame.h
// and runtime/active.h.
#pragma once

#include <cstddef>

#include "objects/creature_types.h"
#include "objects/decoration_types.h"
#include "runtime/active.h"
#include "runtime/frame.h"

// The values the level builder and the rules share are named with the object
// types (objects/decoration_types.h, objects/creature_types.h); these are the
// ones only the level-object rules and the creators of short-lived sprites use.

// Firefly: its motion on the spring.
namespace firefly {
inline constexpr int kVelocityX = 8;  // 1/100 pixel a tick
inline constexpr int kVelocityY = 9;
inline constexpr int kRemainderX = 10;  // pixels not yet moved
inline constexpr int kRemainderY = 11;
}  // namespace firefly

// Glow 1 to 4: a flickering light whose blend pulses between two bounds.
namespace glow {
inline constexpr int kPulseFrom = 1;  // blend coefficient at the start of a period
inline constexpr int kPulseTo = 2;
inline constexpr int kPeriod = 3;  // ticks; 0 = no pulse
inline constexpr int kPhase = 4;   // ticks into the period
}  // namespace glow

// Fog 5 and 6: a slowly turning cloud.
namespace fog {
inline constexpr int kTurning = 1;  // 0 or 1
inline constexpr int kStep = 2;     // degrees a tick
}  // namespace fog

// Water Bubble: its sideways drift, in 1/10 pixel a tick.
namespace water_bubble {
inline constexpr int kDrift = 0;
}  // namespace water_bubble

// Water Wave: swells to its height at half its life and sinks again.
namespace water_wave {
inline constexpr int kAge = 0;     // ticks
inline constexpr int kLife = 1;    // ticks
inline constexpr int kHeight = 2;  // percent
}  // namespace water_wave

// Water Distortion: scrolls left one pixel every second tick.
namespace water_distortion {
inline constexpr int kParity = 0;
}  // namespace water_distortion

// Step Smoke: a puff that rises, turns and fades.
namespace step_smoke {
inline constexpr int kAge = 0;   // ticks
inline constexpr int kTurn = 1;  // degrees a tick, set by its creator
}  // namespace step_smoke

// Birdfly: the two states of its string.
namespace birdfly {
inline constexpr const char* kRestState = "Rest";
inline constexpr const char* kFlightState = "Action";
}  // namespace birdfly

// Each instance of an Active type, in list order: one pass of an event over
// the type. The block creates nothing, and destroyed objects stay listed until
// the tick ends, so the list does not change under the walk.
template <class Action>
void for_each_active(Frame& frame, int type_id, Action action) {
    const ObjectList& list = frame.get_instances(type_id);
    for (std::size_t i = 0; i < list.size(); ++i) {
        action(static_cast<Active&>(*list[i]));
    }
}
