// The alterable values of the effect sprites that the effect events of
// effects/ create: water waves, the exploders' bullets and the interaction
// lights over item containers, and the containers' numbering for the lights.
// The level-object rules age the waves; the death check reads a bullet's
// harmful flag (kDeadlyValue of objects/creature_types.h). The exploders' own
// values are in objects/creature_types.h.
#pragma once

// Water Wave: one wave sprite raised by a splash.
namespace water_wave_value {
constexpr unsigned kAge = 0;     // ticks, advanced by the level-object rules
constexpr unsigned kLife = 1;    // ticks; destroyed once the age exceeds it
constexpr unsigned kHeight = 2;  // percent: the y scale peaks at height / 100
constexpr unsigned kSpeed = 3;   // pixels per tick, negative to the left
}  // namespace water_wave_value

// Bullet: flies in a straight line with sub-pixel precision.
namespace bullet_value {
constexpr unsigned kHarmful = 0;     // 1 while it flies
constexpr unsigned kXSpeed = 1;      // pixels per tick
constexpr unsigned kYSpeed = 2;      // negative is upwards
constexpr unsigned kXRemainder = 3;  // movement not yet applied
constexpr unsigned kYRemainder = 4;
}  // namespace bullet_value

// Player Interaction Light: one over each item container.
namespace light_value {
constexpr unsigned kPlace = 0;      // place in the instance list this tick
constexpr unsigned kContainer = 1;  // reference of its Item Container
}  // namespace light_value

// Item Container value 0: its place in the list, numbered at the level set-up.
namespace container_value {
constexpr unsigned kPlace = 0;
}  // namespace container_value
