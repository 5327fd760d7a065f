// Tunables of the sound player and the streaming thread, in one place with
// their meaning.
#pragma once

#include <cstdint>

namespace audio_tuning {
constexpr int kChannelCount = 32;              // numbered channels of the sound player
constexpr double kChannelVolume = 100.0;       // volume of every channel at start
constexpr uint64_t kStreamThreshold = 524288;  // named sounds above this many bytes stream
constexpr int kStreamPassMillis = 125;         // the streaming thread's sleep between passes
constexpr int kStreamBuffers = 3;              // one-second buffers queued per stream
// Sizes read from sound files are checked against these before anything is
// allocated: no real sound has more, and a damaged header must not allocate
// gigabytes.
constexpr uint32_t kMaxSampleRate = 384000;
constexpr uint64_t kMaxTotalSamples = 0xFFFFFFFFu;  // the count is kept in 32 bits
constexpr uint32_t kMaxMemorySamples = 1u << 28;    // a whole file decoded into memory
// Sound files are read whole before decoding; 256 MiB holds 25 minutes of
// 16-bit stereo at 44.1 kHz, longer than any song of the game.
constexpr uint64_t kMaxSoundFileBytes = uint64_t{256} << 20;
}  // namespace audio_tuning
