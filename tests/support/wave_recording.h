// Recording the mix with OpenAL Soft's wave backend, for the audio and
// whole-program tests: the configuration file that sends the output, stereo
// 16-bit at 44.1 kHz, to a WAV file, and reading that file back as frames.
// The backend is chosen by the environment (ALSOFT_DRIVERS=wave and
// ALSOFT_CONF=<the file>), never by the program.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_dir.h"

inline constexpr int kRecordingRate = 44100;

// Writes "alsoft.conf" into `folder`, recording to `wav_path`; its path.
std::string write_wave_backend_conf(const TempDir& folder, const std::string& wav_path);

// The interleaved stereo 16-bit samples of a recording's "data" chunk. The
// backend fills in the chunk's size only when it closes, so a size that runs
// past the file's end is taken as "to the end".
std::vector<int16_t> recorded_samples(const std::string& bytes);

// Whether the RIFF and "data" sizes of the header were filled in and agree
// with the file's length: the backend was closed before the program ended.
bool recording_finished(const std::string& bytes);

// A stretch of frames, inclusive.
struct SoundRun {
    size_t first, last;
    double seconds() const { return static_cast<double>(last - first + 1) / kRecordingRate; }
};

// Stretches of sound: frames where either side is louder than the threshold,
// joined across quiet gaps of at most `bridge` frames (a sine's zero crossing
// lasts under 1 ms).
std::vector<SoundRun> loud_runs(const std::vector<int16_t>& samples, int threshold = 300,
                                size_t bridge = kRecordingRate / 1000);

// The root mean square of one side (0 left, 1 right) over frames [first, end).
double side_rms(const std::vector<int16_t>& samples, size_t first, size_t end, int side);
