// Tunables of the runtime, in one place with their meaning.
#pragma once

namespace tuning {
constexpr int kTickRate = 60;        // target ticks per second
constexpr int kNoSleepRate = 100;    // at or above this rate the loop never sleeps
constexpr int kPrintInterval = 200;  // ticks between frame-rate lines
// The logical screen every frame draws, the off-screen target and the paste
// background; the one place its size is written.
constexpr int kLogicalWidth = 800;
constexpr int kLogicalHeight = 512;
constexpr int kFrameCount = 8;  // frames in the frames table
constexpr int kMediaChannels = 32;
constexpr int kMediaVolume = 100;
constexpr const char* kWindowTitle = "Salt of Embers";
}  // namespace tuning
