// RIFF WAVE reading: header, chunk walk, block-aligned reads and seeks.
#include "audio/wav_decoder.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include "audio/audio_tuning.h"
#include "core/file_read.h"

namespace ZentrovaAudio {

namespace {

// A read cursor over the file's bytes. Like a file, it stops at the end and
// may be placed past it.
struct Cursor {
    const std::vector<char>& bytes;
    uint64_t at = 0;

    // Copies up to n bytes and returns how many there were.
    size_t take(void* dest, size_t n) {
        const uint64_t left = at < bytes.size() ? bytes.size() - at : 0;
        const size_t got = static_cast<size_t>(std::min<uint64_t>(n, left));
        if (got > 0) {
            std::memcpy(dest, bytes.data() + at, got);
        }
        at += got;
        return got;
    }
};

// Little-endian numbers; a number cut short by the end of the file reads as 0.
uint32_t read_u32(Cursor& c) {
    unsigned char b[4];
    if (c.take(b, 4) != 4) {
        return 0;
    }
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t read_u16(Cursor& c) {
    unsigned char b[2];
    if (c.take(b, 2) != 2) {
        return 0;
    }
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8;
}

void report(const char* reason, const std::string& path) {
    std::cerr << reason << path << std::endl;
}

}  // namespace

WavDecoder::WavDecoder(const std::string& path, bool quiet) {
    const auto refuse = [&](const char* reason) {
        if (!quiet) {
            report(reason, path);
        }
    };
    if (load_whole_file(path, audio_tuning::kMaxSoundFileBytes, bytes) != FileReadStatus::Ok) {
        refuse("Invalid file: ");
        return;
    }
    Cursor file{bytes};

    char header[12];
    if (file.take(header, 12) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        refuse("Invalid header: ");
        return;
    }

    const int64_t file_size = static_cast<int64_t>(bytes.size());

    bool have_format = false;
    while (data_start == 0) {
        char id[4];
        if (file.take(id, 4) != 4) {
            break;
        }
        const uint32_t size = read_u32(file);
        const int64_t payload = static_cast<int64_t>(file.at);
        // Chunk arithmetic in 64 bits: a size near 4 GiB plus its pad byte must
        // not wrap around to an earlier offset.
        const int64_t next = payload + static_cast<int64_t>(size) + (size & 1);

        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            const uint32_t tag = read_u16(file);
            if (tag != 1 && tag != 3) {
                refuse("Invalid type: ");
                break;
            }
            channels = read_u16(file);
            sample_rate = read_u32(file);
            read_u32(file);  // byte rate
            block_align = read_u16(file);
            if (block_align == 0) {
                refuse("Invalid blockalign: ");
                break;
            }
            bits_per_sample = read_u16(file);
            if (bits_per_sample != 16) {
                refuse("Invalid sample size: ");
                break;
            }
            if (!is_supported_channel_count(channels)) {
                refuse("Invalid channels: ");
                break;
            }
            if (sample_rate == 0 || sample_rate > audio_tuning::kMaxSampleRate) {
                refuse("Invalid sample rate: ");
                break;
            }
            have_format = true;
            file.at = static_cast<uint64_t>(next);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!have_format) {
                // Samples without a format cannot be measured or played.
                refuse("Invalid format: ");
                break;
            }
            data_start = payload;
            // The header's size is only a claim; the file holds what it holds.
            const int64_t available = file_size > payload ? file_size - payload : 0;
            data_size = static_cast<uint32_t>(std::min<int64_t>(size, available));
            remaining = data_size;
        } else {
            file.at = static_cast<uint64_t>(next);
        }
    }

    if (data_start > 0) {
        total_samples = data_size / (bits_per_sample / 8);
        position = static_cast<uint64_t>(data_start);
    }
}

uint32_t WavDecoder::read(int16_t* dest, uint32_t n) {
    if (!is_open() || dest == nullptr) {
        return 0;
    }
    uint64_t want = static_cast<uint64_t>(n) * 2;
    if (remaining < want) {
        want = remaining;
    }
    want -= want % block_align;
    // The data lies inside the bytes (data_size is held to the file), so the
    // whole piece is there.
    std::memcpy(dest, bytes.data() + position, static_cast<size_t>(want));
    const uint64_t got = want;
    position += got;
    remaining -= static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got / 2);
}

void WavDecoder::seek(double seconds) {
    if (!is_open()) {
        return;
    }
    const double byte_offset = static_cast<double>(sample_rate) * seconds * 2.0 * channels;
    uint64_t offset = 0;
    if (byte_offset >= static_cast<double>(data_size)) {
        offset = data_size;
    } else if (byte_offset > 0) {
        offset = static_cast<uint64_t>(byte_offset);
    }
    offset -= offset % block_align;
    position = static_cast<uint64_t>(data_start) + offset;
    remaining = data_size - static_cast<uint32_t>(offset);
}

}  // namespace ZentrovaAudio
