// OpenAL buffers, formats and stereo gains.
#include "audio/sound_buffer.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_device.h"
#include "core/numeric.h"

namespace {

// Whole files are read in pieces of this many samples, so the memory taken
// follows the data actually decoded rather than the length a header claims.
constexpr uint32_t kWholeFilePiece = 1u << 20;

}  // namespace

SoundBuffer::SoundBuffer(ZentrovaAudio::SoundDecoder& decoder, uint32_t n)
    : SoundBuffer(decoder.sample_rate, decoder.channels) {
    while (static_cast<uint32_t>(samples_read) < n) {
        const uint32_t want = std::min(kWholeFilePiece, n - static_cast<uint32_t>(samples_read));
        samples.resize(static_cast<size_t>(samples_read) + want);
        const uint32_t got = decoder.read(samples.data() + samples_read, want);
        // A piece may come back short without the data ending (the decoders
        // return whole frames: 6 and 7 channels do not divide a piece), so
        // only a read that gives nothing ends the file.
        if (got == 0) {
            break;
        }
        samples_read += static_cast<int32_t>(got);
    }
    samples.resize(static_cast<size_t>(samples_read));
    samples.shrink_to_fit();
    capacity = static_cast<uint32_t>(samples.size());
    upload(false);
}

SoundBuffer::SoundBuffer(uint32_t rate, uint32_t channel_count)
    : sample_rate(rate),
      channels(static_cast<int32_t>(channel_count)),
      format(get_al_format(static_cast<int>(channel_count))) {
    alGenBuffers(1, &buffer);
}

SoundBuffer::~SoundBuffer() {
    if (buffer != 0) {
        alDeleteBuffers(1, &buffer);
    }
}

bool SoundBuffer::fill(ZentrovaAudio::SoundDecoder& decoder, uint32_t n) {
    if (capacity < n) {
        samples.assign(n, 0);
        capacity = n;
    }
    samples_read = static_cast<int32_t>(decoder.read(samples.data(), n));
    upload(false);
    return static_cast<uint32_t>(samples_read) == n;
}

void SoundBuffer::upload(bool sub_data) {
    const ALsizei bytes = samples_read * 2;
    const int16_t* data = samples.data();
    std::vector<int16_t> scaled;
    if (format == AL_FORMAT_STEREO16 && (left_gain != 1.0 || right_gain != 1.0)) {
        scaled = apply_stereo_gains(samples.data(), static_cast<uint32_t>(samples_read), left_gain,
                                    right_gain);
        data = scaled.data();
    }
    if (sub_data) {
        if (buffer_sub_data_proc != nullptr) {
            buffer_sub_data_proc(buffer, format, data, 0, bytes);
        }
    } else {
        alBufferData(buffer, format, data, bytes, static_cast<ALsizei>(sample_rate));
    }
}

void SoundBuffer::set_stereo_gains(double left, double right) {
    if (format != AL_FORMAT_STEREO16) {
        return;
    }
    // Kept even while the buffer is empty: a new stream's buffers receive their
    // first samples after the channel's pan was applied, and upload with it.
    left_gain = left;
    right_gain = right;
    if (!samples.empty() && global_audio_device != nullptr &&
        global_audio_device->buffer_sub_data) {
        upload(true);
    }
}

ALenum get_al_format(int channels) {
    switch (channels) {
        case 1:
            return AL_FORMAT_MONO16;
        case 2:
            return AL_FORMAT_STEREO16;
        case 4:
            return alGetEnumValue("AL_FORMAT_QUAD16");
        case 6:
            return alGetEnumValue("AL_FORMAT_51CHN16");
        case 7:
            return alGetEnumValue("AL_FORMAT_61CHN16");
        case 8:
            return alGetEnumValue("AL_FORMAT_71CHN16");
        default:
            return 0;
    }
}

double volume_to_gain(double x) {
    if (x == 1.0) {
        return 1.0;
    }
    if (x == 0.0) {
        return 0.0;
    }
    return std::clamp(std::pow(2.0, x * 10000.0 / 600.0) / 65535.0, 0.0, 1.0);
}

std::vector<int16_t> apply_stereo_gains(const int16_t* samples, uint32_t count, double left,
                                        double right) {
    std::vector<int16_t> out(samples, samples + count);
    for (uint32_t i = 0; i + 1 < count; i += 2) {
        out[i] = static_cast<int16_t>(truncate_to_int(samples[i] * left));
        out[i + 1] = static_cast<int16_t>(truncate_to_int(samples[i + 1] * right));
    }
    return out;
}
