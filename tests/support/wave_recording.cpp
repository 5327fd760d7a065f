// Recording the mix with the wave backend; see wave_recording.h.
#include "support/wave_recording.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// Reads the four bytes at `at` in the host's byte order; the caller keeps `at + 4` within `bytes`.
uint32_t le32_at(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

// The offset of the "data" chunk's header, or npos.
size_t data_chunk(const std::string& bytes) {
    // Starts past the 12-byte RIFF header and walks the chunks one by one.
    size_t at = 12;
    while (at + 8 <= bytes.size()) {
        if (bytes.compare(at, 4, "data") == 0) {
            return at;
        }
        const uint32_t size = le32_at(bytes, at + 4);
        // Odd-sized chunks carry a pad byte, so a 17-byte chunk advances `at` by 8 + 17 + 1 = 26.
        at += 8 + static_cast<size_t>(size) + (size & 1);
    }
    return std::string::npos;
}

}  // namespace

std::string write_wave_backend_conf(const TempDir& folder, const std::string& wav_path) {
    return folder.write("alsoft.conf",
                        "[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\n"
                        "sample-type=int16\n[wave]\nfile=" +
                            wav_path + "\n");
}

std::vector<int16_t> recorded_samples(const std::string& bytes) {
    const size_t at = data_chunk(bytes);
    if (at == std::string::npos) {
        return {};
    }
    // Caps the declared size at the bytes actually present: a declared 1000 with only 600 bytes
    // after the header gives 300 samples.
    const size_t n = std::min<size_t>(le32_at(bytes, at + 4), bytes.size() - at - 8) / 2;
    std::vector<int16_t> out(n);
    std::memcpy(out.data(), bytes.data() + at + 8, n * 2);
    return out;
}

bool recording_finished(const std::string& bytes) {
    const size_t at = data_chunk(bytes);
    // Both size fields must equal what the file length implies; an unfilled header fails.
    return bytes.compare(0, 4, "RIFF") == 0 && at != std::string::npos &&
           le32_at(bytes, 4) == bytes.size() - 8 && le32_at(bytes, at + 4) == bytes.size() - at - 8;
}

std::vector<SoundRun> loud_runs(const std::vector<int16_t>& s, int threshold, size_t bridge) {
    std::vector<SoundRun> runs;
    // `f` counts stereo frames; a trailing odd sample is ignored.
    for (size_t f = 0; f * 2 + 1 < s.size(); ++f) {
        if (std::abs(s[f * 2]) <= threshold && std::abs(s[f * 2 + 1]) <= threshold) {
            continue;
        }
        // With bridge 44 and the last run ending at frame 100, a loud frame 144 extends it, while
        // 145 starts a new run.
        if (!runs.empty() && f - runs.back().last <= bridge) {
            runs.back().last = f;
        } else {
            runs.push_back({f, f});
        }
    }
    return runs;
}

double side_rms(const std::vector<int16_t>& s, size_t first, size_t end, int side) {
    // Clamps `end` to the frame count, so an overlong range reads only existing frames.
    end = std::min(end, s.size() / 2);
    if (end <= first) {
        return 0.0;
    }
    double sum = 0.0;
    for (size_t f = first; f < end; ++f) {
        const double v = s[f * 2 + static_cast<size_t>(side)];
        sum += v * v;
    }
    return std::sqrt(sum / static_cast<double>(end - first));
}
