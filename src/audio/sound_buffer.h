// SoundBuffer: one OpenAL buffer with the samples behind it, and the helpers
// every playing sound shares: the OpenAL format of a channel count and the
// volume curve used for stereo panning.
#pragma once

#include <AL/al.h>

#include <cstdint>
#include <vector>

#include "audio/sound_decoder.h"

class SoundBuffer {
public:
    // Decodes up to n samples (a whole file) into a new buffer and uploads
    // them; reading stops early only when the decoder gives nothing more.
    SoundBuffer(ZentrovaAudio::SoundDecoder& decoder, uint32_t n);
    // An empty buffer for a stream; it is filled later, one second at a time.
    SoundBuffer(uint32_t rate, uint32_t channel_count);
    ~SoundBuffer();

    SoundBuffer(const SoundBuffer&) = delete;
    SoundBuffer& operator=(const SoundBuffer&) = delete;

    // Reads up to n samples into the sample array (grown when too small) and
    // uploads them; true when all n were read.
    bool fill(ZentrovaAudio::SoundDecoder& decoder, uint32_t n);
    // Sends the samples read to OpenAL, scaled by the stereo gains when they are
    // not 1. With sub_data the contents of a buffer that may be queued or
    // playing are replaced in place (AL_SOFT_buffer_sub_data).
    void upload(bool sub_data);
    // Takes the stereo gains for later uploads (also before the first fill)
    // and, when the buffer holds samples and AL_SOFT_buffer_sub_data is there,
    // re-uploads them at once. Does nothing for a format other than stereo.
    void set_stereo_gains(double left, double right);

    ALuint buffer = 0;
    uint32_t capacity = 0;
    std::vector<int16_t> samples;  // exactly as decoded; gains apply to a copy
    int32_t samples_read = 0;
    uint32_t sample_rate = 0;
    double left_gain = 1.0;
    double right_gain = 1.0;
    int32_t channels = 0;
    ALenum format = 0;
};

// 1 mono, 2 stereo, 4 quad, 6 5.1, 7 6.1, 8 7.1; any other count gives 0.
ALenum get_al_format(int channels);

// The panning curve: 1 at 1, 0 at 0, otherwise 2^(x * 10000 / 600) / 65535
// held in [0, 1] (0.5000076 at 0.9).
double volume_to_gain(double x);

// A copy of count interleaved stereo samples with the left ones scaled by left
// and the right ones by right, each product truncated toward zero.
std::vector<int16_t> apply_stereo_gains(const int16_t* samples, uint32_t count, double left,
                                        double right);
