// The playing-sound base: source, status, pan and frequency.
#include "audio/sound_base.h"

#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_device.h"
#include "audio/sound_buffer.h"

namespace ZentrovaAudio {

SoundBase::SoundBase() {
    alGenSources(1, &source);
    if (global_audio_device != nullptr && global_audio_device->direct_channels) {
        alSourcei(source, AL_DIRECT_CHANNELS_SOFT, 1);
    }
}

SoundBase::~SoundBase() {
    // The buffer is unbound first, because OpenAL refuses to delete a buffer that is still
    // attached to a source.
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

int SoundBase::get_status() const {
    if (detached) {
        return 0;
    }
    ALint state = AL_INITIAL;  // a state that cannot be read counts as stopped
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    switch (state) {
        case AL_PLAYING:
            return 2;
        case AL_PAUSED:
            return 1;
        default:
            return 0;
    }
}

void SoundBase::set_pan(double x) {
    x = std::clamp(x, -1.0, 1.0);
    // Repeating the same pan returns early, so the stereo buffer is not uploaded again.
    if (x == pan) {
        return;
    }
    pan = x;
    if (format == AL_FORMAT_STEREO16) {
        // At pan 0.5 the left volume is 0.5, which gives 2^(5000/600)/65535 ≈ 0.0049. The right
        // volume is 1.5, clamped to 1, which gives gain 1. At pan 0 both gains are 1.
        left_gain = volume_to_gain(std::clamp(1.0 - pan, 0.0, 1.0));
        right_gain = volume_to_gain(std::clamp(1.0 + pan, 0.0, 1.0));
        apply_channel_gains();
    } else {
        const float p = static_cast<float>(pan);
        // The position is a unit half circle in front of the listener: pan 0.5 places the source
        // at (0.5, -0.866, 0).
        alSource3f(source, AL_POSITION, p, -std::sqrt(1.0f - p * p), 0.0f);
    }
}

void SoundBase::set_frequency(int hz) {
    const int rate = get_sample_rate();
    // Rate 0 (detached, or no samples) would divide by zero. Otherwise, 22050 Hz on a 44100 Hz
    // sound gives pitch 0.5.
    if (rate == 0) {
        return;
    }
    alSourcef(source, AL_PITCH, static_cast<float>(static_cast<double>(hz) / rate));
}

void SoundBase::detach() {
    if (detached) {
        return;
    }
    // The source is stopped before unbinding, because OpenAL rejects changing the buffer of a
    // playing source.
    stop();
    alSourcei(source, AL_BUFFER, 0);
    detached = true;
}

}  // namespace ZentrovaAudio
