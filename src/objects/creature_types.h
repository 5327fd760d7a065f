// The level creature and container types of the "Gameplay" frame: item
// containers and their displays, the item pictures on altars, people,
// walkers, dangers, exploders, birds, the effect sprite and the triggers for
// winning, saving and teleporting. This header names the alterable values and
// strings the level builder and the rules share, and the exploder reach the
// level builder draws; the records are in creature_types.cpp. No
// dependencies.
#pragma once

namespace item_container {
inline constexpr int kName = 0;              // string: keys the container's data and save
inline constexpr int kPersonAnimation = 12;  // direction 16 or 0: a person's box
}  // namespace item_container

namespace item_in_level {
inline constexpr int kAltar = 0;  // string: the altar's container name
inline constexpr int kShown = 1;  // string: the item whose picture is shown
}  // namespace item_in_level

// Walkers, Dangers, Exploders and Bullets kill the player on contact while
// this value is 1.
inline constexpr int kDeadlyValue = 0;

namespace walker {
inline constexpr int kBaseSpeed = 1;  // toward the player, pixels per tick
inline constexpr int kStep = 2;       // this tick's horizontal step
inline constexpr int kAttractedSpeed = 3;
inline constexpr int kInReach = 4;          // 1 while the player is in reach
inline constexpr int kVerticalReach = 5;    // pixels
inline constexpr int kHorizontalReach = 6;  // pixels
inline constexpr int kRepelledSpeed = 7;    // negative: away from the player
// Strings: the abilities that attract and repel it.
inline constexpr int kAttractAbility = 0;
inline constexpr int kRepelAbility = 1;
}  // namespace walker

namespace effect {
inline constexpr int kCountdown = 0;  // ticks to its next showing
inline constexpr int kMinimumWait = 1;
inline constexpr int kRandomWait = 2;
inline constexpr int kAnimation = 3;  // the animation it shows
}  // namespace effect

namespace people {
inline constexpr int kTriggerDistance = 0;  // signed: which side it watches
inline constexpr int kArmed = 1;
inline constexpr int kFirstPerson = 12;  // animations 12 to 24, one per person
inline constexpr int kPersonCount = 13;
}  // namespace people

namespace exploder {
inline constexpr int kShown = 1;             // 1 once it has shown itself
inline constexpr int kReach = 2;             // pixels: shows itself when closer
inline constexpr int kBurstCountdown = 3;    // ticks; -1: never
inline constexpr int kRelativeDistance = 4;  // distance / reach
inline constexpr int kPlace = 5;             // place in the instance list
inline constexpr int kHarmfulWhenShown = 6;
inline constexpr int kKind = 7;  // 0: bursts, 1: the spiker
// String: the ability that wakes it.
inline constexpr int kAbility = 0;
inline constexpr int kBursting = 1;  // animation of the kind that bursts
inline constexpr int kSpiker = 2;    // animation of the spiker

// The reach the level builder gives a spiker: 300 + random_int(100), one
// draw. Never 0, since the exploder rule divides a distance by it.
int random_spiker_reach();
}  // namespace exploder

namespace birdfly {
inline constexpr int kPerchX = 0;
inline constexpr int kPerchY = 1;
inline constexpr int kExactX = 2;
inline constexpr int kExactY = 3;
inline constexpr int kPerchDistance = 4;  // from the perch to the player
inline constexpr int kFlightPointX = 5;
inline constexpr int kFlightPointY = 6;
inline constexpr int kTargetX = 7;
inline constexpr int kTargetY = 8;
inline constexpr int kRestRadius = 9;
inline constexpr int kFlightRadius = 10;
inline constexpr int kMinimumTargetTime = 11;
inline constexpr int kRandomTargetTime = 12;
inline constexpr int kFlightPointDistance = 13;
inline constexpr int kFlightPointAngle = 14;  // degrees
inline constexpr int kAlarmDistance = 15;
inline constexpr int kTargetCountdown = 16;
inline constexpr int kApproachRate = 17;  // thousandths per tick
// String: "Rest" or "Action".
inline constexpr int kState = 0;
inline constexpr int kResting = 1;  // animation
inline constexpr int kFlying = 2;   // animation
}  // namespace birdfly
