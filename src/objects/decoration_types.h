// The level decoration types of the "Gameplay" frame: swaying plants and
// straws (Sine Rotator), glows and fogs of a level's effect entries, static and
// animated decorations, fireflies, the water surface with its glimmers and
// distortion, and streams. This header names the alterable values the level
// builder and the scenery rules share; the records are in
// decoration_types.cpp. No dependencies.
#pragma once

namespace sine_rotator {
inline constexpr int kPhase = 2;      // ticks into the current period
inline constexpr int kPeriod = 3;     // ticks
inline constexpr int kAmplitude = 4;  // degrees
inline constexpr int kRestAngle = 5;  // degrees
}  // namespace sine_rotator

namespace firefly {
inline constexpr int kDistance = 0;  // from home, computed each tick
inline constexpr int kSoftness = 1;  // of the spring that pulls it home
inline constexpr int kDamping = 2;   // percent of its speed kept per tick
inline constexpr int kPush = 3;      // random push
inline constexpr int kHomeX = 4;     // the cell centre it moves about
inline constexpr int kHomeY = 5;
}  // namespace firefly

namespace water_surface_glimmer {
inline constexpr int kPhase = 0;      // ticks
inline constexpr int kBrightest = 1;  // blend coefficient
inline constexpr int kPeriod = 2;     // ticks of its fading
}  // namespace water_surface_glimmer

namespace stream {
inline constexpr int kPush = 0;  // -1 to the left, 1 to the right
}  // namespace stream
