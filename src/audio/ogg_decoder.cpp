// Ogg Vorbis decoding through vorbisfile.
#include "audio/ogg_decoder.h"

#include <algorithm>
#include <climits>
#include <iostream>

#include "audio/audio_tuning.h"

namespace ZentrovaAudio {

OggDecoder::OggDecoder(const std::string& path) {
    if (ov_fopen(path.c_str(), &stream) != 0) {
        return;  // vorbisfile has closed the file and cleared the record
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
