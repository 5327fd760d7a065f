// Sound-file fixtures for the audio tests: RIFF files assembled chunk by chunk
// (so damaged and unusual layouts are easy to write), sample patterns whose
// values tell where they came from, and Ogg Vorbis encoding.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sound_files.h"

namespace audio_fixtures {

inline std::string le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) {
        s.push_back(static_cast<char>(v >> (8 * i)));
    }
    return s;
}

inline std::string le16(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}

// A "fmt " payload of 16 bytes.
inline std::string fmt(uint32_t channels, uint32_t rate, uint32_t bits = 16, uint32_t tag = 1,
                       uint32_t block = 0) {
    if (block == 0) {
        block = channels * bits / 8;
    }
    return le16(tag) + le16(channels) + le32(rate) + le32(rate * block) + le16(block) + le16(bits);
}

inline std::string pcm(const std::vector<int16_t>& samples) {
    std::string s;
    for (int16_t v : samples) {
        s += le16(static_cast<uint16_t>(v));
    }
    return s;
}

// One chunk: id, size (the payload's unless claimed), payload, pad byte when odd.
inline std::string chunk(const std::string& id, const std::string& payload, int64_t claimed = -1) {
    std::string s =
        id +
        le32(claimed < 0 ? static_cast<uint32_t>(payload.size()) : static_cast<uint32_t>(claimed)) +
        payload;
    if (payload.size() % 2 == 1) {
        s.push_back('\0');
    }
    return s;
}

inline std::string riff(const std::string& chunks) {
    return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WAVE" + chunks;
}

// A plain 16-bit PCM file.
inline std::string wav(const std::vector<int16_t>& samples, uint32_t channels, uint32_t rate) {
    return riff(chunk("fmt ", fmt(channels, rate)) + chunk("data", pcm(samples)));
}

// n samples where sample i holds i mod 30000 (plus offset): a read shows which
// part of the file it came from.
inline std::vector<int16_t> ramp(size_t n, int offset = 0) {
    std::vector<int16_t> v(n);
    for (size_t i = 0; i < n; ++i) {
        v[i] = static_cast<int16_t>(static_cast<int>(i % 30000) + offset);
    }
    return v;
}

inline std::string as_string(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

inline std::string ogg(const std::vector<int16_t>& samples, int channels, int rate,
                       int serial = 1) {
    return as_string(sound_files::ogg_bytes(samples, channels, rate, serial));
}

// A sine of the given frequency, interleaved over channels.
inline std::vector<int16_t> tone(double seconds, int channels, int rate, double hz,
                                 double amplitude = 12000.0) {
    const size_t frames = static_cast<size_t>(seconds * rate);
    std::vector<int16_t> v(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        const double s = amplitude * std::sin(2.0 * 3.14159265358979323846 * hz * i / rate);
        for (int c = 0; c < channels; ++c) {
            v[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = static_cast<int16_t>(s);
        }
    }
    return v;
}

}  // namespace audio_fixtures
