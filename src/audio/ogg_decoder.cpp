// Ogg Vorbis decoding through vorbisfile.
#include "audio/ogg_decoder.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "audio/audio_tuning.h"
#include "core/file_read.h"

namespace ZentrovaAudio {

namespace {

// vorbisfile reads the file's bytes in memory through these, as it would read
// a stdio file.
size_t read_bytes(void* dest, size_t size, size_t count, void* source) {
    OggDecoder::MemorySource& m = *static_cast<OggDecoder::MemorySource*>(source);
    if (size == 0 || m.at >= m.bytes.size()) {
        return 0;
    }
    const size_t items = std::min<size_t>(count, (m.bytes.size() - m.at) / size);
    std::memcpy(dest, m.bytes.data() + m.at, items * size);
    m.at += items * size;
    return items;
}

int seek_bytes(void* source, ogg_int64_t offset, int whence) {
    OggDecoder::MemorySource& m = *static_cast<OggDecoder::MemorySource*>(source);
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(m.at);
    } else if (whence == SEEK_END) {
        base = static_cast<ogg_int64_t>(m.bytes.size());
    } else if (whence != SEEK_SET) {
        return -1;
    }
    const ogg_int64_t limit = static_cast<ogg_int64_t>(m.bytes.size());
    if (offset < -base || offset > limit - base) {
        return -1;
    }
    m.at = static_cast<size_t>(base + offset);
    return 0;
}

long tell_bytes(void* source) {
    return static_cast<long>(static_cast<OggDecoder::MemorySource*>(source)->at);
}

}  // namespace

OggDecoder::OggDecoder(const std::string& path) {
    if (load_whole_file(path, audio_tuning::kMaxSoundFileBytes, source.bytes) !=
        FileReadStatus::Ok) {
        return;
    }
    const ov_callbacks callbacks = {read_bytes, seek_bytes, nullptr, tell_bytes};
    if (ov_open_callbacks(&source, &stream, nullptr, 0, callbacks) != 0) {
        return;  // vorbisfile has cleared the record itself
    }
    vorbis_info* found = ov_info(&stream, -1);
    if (found == nullptr) {
        ov_clear(&stream);
        return;
    }
    const ogg_int64_t frames = ov_pcm_total(&stream, -1);
    const uint32_t count = found->channels > 0 ? static_cast<uint32_t>(found->channels) : 0;
    const long rate = found->rate;
    // The total becomes an allocation size for in-memory sounds: a negative
    // (unknown) length or one beyond the 32-bit count (compared by division, as
    // frames times channels could wrap past 2^64) is refused, as are
    // channel counts without an OpenAL format and impossible sample rates.
    if (!is_supported_channel_count(count) || rate <= 0 ||
        rate > static_cast<long>(audio_tuning::kMaxSampleRate) || frames < 0 ||
        static_cast<uint64_t>(frames) > audio_tuning::kMaxTotalSamples / count) {
        ov_clear(&stream);
        return;
    }
    info = found;
    channels = count;
    sample_rate = static_cast<uint32_t>(rate);
    total_samples = static_cast<uint32_t>(static_cast<uint64_t>(frames) * count);
}

OggDecoder::~OggDecoder() {
    if (info != nullptr) {
        ov_clear(&stream);
    }
}

uint32_t OggDecoder::read(int16_t* dest, uint32_t n) {
    if (dest == nullptr || n == 0 || info == nullptr) {
        return 0;
    }
    uint64_t bytes_left = static_cast<uint64_t>(n) * 2;
    uint64_t position = 0;
    char* out = reinterpret_cast<char*>(dest);
    while (bytes_left > 0) {
        // ov_read takes an int length; larger requests go in whole-frame pieces.
        const int ask = static_cast<int>(std::min<uint64_t>(bytes_left, INT_MAX & ~0xFF));
        const long r = ov_read(&stream, out + position, ask, 0, 2, 1, &bitstream);
        if (r <= 0) {
            break;
        }
        position += static_cast<uint64_t>(r);
        bytes_left -= static_cast<uint64_t>(r);
    }
    return static_cast<uint32_t>(position / 2);
}

void OggDecoder::seek(double seconds) {
    if (info == nullptr) {
        return;
    }
    if (ov_time_seek(&stream, seconds) != 0) {
        std::cout << "Seek failed" << std::endl;
    }
}

}  // namespace ZentrovaAudio
