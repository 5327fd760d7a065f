// RIFF WAVE reading: header, chunk walk, block-aligned reads and seeks.
#include "audio/wav_decoder.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <iostream>

#include "audio/audio_tuning.h"

namespace ZentrovaAudio {

namespace {

// Little-endian numbers; a number cut short by the end of the file reads as 0.
uint32_t read_u32(std::FILE* f) {
    unsigned char b[4];
    if (std::fread(b, 1, 4, f) != 4) {
        return 0;
    }
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
           static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24;
}

uint32_t read_u16(std::FILE* f) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, f) != 2) {
        return 0;
    }
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8;
}

void report(const char* reason, const std::string& path) {
    std::cerr << reason << path << std::endl;
}

}  // namespace

WavDecoder::WavDecoder(const std::string& path) {
    file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        report("Invalid file: ", path);
        return;
    }

    char header[12];
    if (std::fread(header, 1, 12, file) != 12 || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        report("Invalid header: ", path);
        return;
    }

    struct stat st {};
    const int64_t file_size = fstat(fileno(file), &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;

    bool have_format = false;
    while (data_start == 0) {
        char id[4];
        if (std::fread(id, 1, 4, file) != 4) {
            break;
        }
        const uint32_t size = read_u32(file);
        const int64_t payload = ftello(file);
        // Chunk arithmetic in 64 bits: a size near 4 GiB plus its pad byte must
        // not wrap around to an earlier offset.
        const int64_t next = payload + static_cast<int64_t>(size) + (size & 1);

        if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
            const uint32_t tag = read_u16(file);
            if (tag != 1 && tag != 3) {
                report("Invalid type: ", path);
                break;
            }
            channels = read_u16(file);
            sample_rate = read_u32(file);
            read_u32(file);  // byte rate
            block_align = read_u16(file);
            if (block_align == 0) {
                report("Invalid blockalign: ", path);
                break;
            }
            bits_per_sample = read_u16(file);
            if (bits_per_sample != 16) {
                report("Invalid sample size: ", path);
                break;
            }
            if (!is_supported_channel_count(channels)) {
                report("Invalid channels: ", path);
                break;
            }
            if (sample_rate == 0 || sample_rate > audio_tuning::kMaxSampleRate) {
                report("Invalid sample rate: ", path);
                break;
            }
            have_format = true;
            fseeko(file, next, SEEK_SET);
        } else if (std::memcmp(id, "data", 4) == 0) {
            if (!have_format) {
                // Samples without a format cannot be measured or played.
                report("Invalid format: ", path);
                break;
            }
            data_start = payload;
            // The header's size is only a claim; the file holds what it holds.
            const int64_t available = file_size > payload ? file_size - payload : 0;
            data_size = static_cast<uint32_t>(std::min<int64_t>(size, available));
            remaining = data_size;
        } else {
            fseeko(file, next, SEEK_SET);
        }
    }

    if (data_start > 0) {
        total_samples = data_size / (bits_per_sample / 8);
        fseeko(file, data_start, SEEK_SET);
    }
}

WavDecoder::~WavDecoder() {
    if (file != nullptr) {
        std::fclose(file);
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
    uint64_t got = std::fread(dest, 1, static_cast<size_t>(want), file);
    got -= got % block_align;
    remaining -= static_cast<uint32_t>(got);
    return static_cast<uint32_t>(got / 2);
}

void WavDecoder::seek(double seconds) {
    if (!is_open()) {
        return;
    }
    std::clearerr(file);
    const double bytes = static_cast<double>(sample_rate) * seconds * 2.0 * channels;
    uint64_t offset = 0;
    if (bytes >= static_cast<double>(data_size)) {
        offset = data_size;
    } else if (bytes > 0) {
        offset = static_cast<uint64_t>(bytes);
    }
    offset -= offset % block_align;
    if (fseeko(file, data_start + static_cast<int64_t>(offset), SEEK_SET) == 0) {
        remaining = data_size - static_cast<uint32_t>(offset);
    }
}

}  // namespace ZentrovaAudio
