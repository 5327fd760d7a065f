// Tunables of the runtime, in one place with their meaning.
#pragma once

#include <cstddef>

namespace tuning {
constexpr int kTickRate = 60;        // target ticks per second
constexpr int kNoSleepRate = 100;    // at or above this rate the loop never sleeps
constexpr int kPrintInterval = 200;  // ticks between frame-rate lines
// The logical screen every frame draws, the off-screen target and the paste
// background; the one place its size is written.
constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 512;
// The most, in bytes, that the copies a frame drawn by keys keeps for its
// lenses (each lens's copy of what lay under it, the size of its box) may
// take together: sixteen of 1024 x 512. A lens past it copies into the
// shared copies at each draw, as a frame drawn plainly does, and is drawn
// again whole wherever anything under it changes.
constexpr std::size_t kLensCopyBytes = std::size_t{32} << 20;
constexpr int kFrameCount = 8;  // frames in the frames table
constexpr int kMediaChannels = 32;
constexpr int kMediaVolume = 100;
constexpr const char* kWindowTitle = "Salt of Embers";
}  // namespace tuning
