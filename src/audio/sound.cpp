// Whole-file samples and the sounds that play them.
#include "audio/sound.h"

#include <algorithm>
#include <vector>

#include "audio/audio_tuning.h"

SoundSamples::SoundSamples(const std::string& path) {
    std::unique_ptr<ZentrovaAudio::SoundDecoder> decoder = ZentrovaAudio::create_decoder(path);
    if (!decoder) {
        return;
    }
    sample_rate = decoder->sample_rate;
    channels = decoder->channels;
    // A header claiming more than 2^28 samples is cut to that count. SoundBuffer grows piece by
    // piece, so a shorter real stream takes only what it decodes.
    buffer = std::make_unique<SoundBuffer>(
        *decoder, std::min(decoder->total_samples, audio_tuning::kMaxMemorySamples));
}

SoundSamples::~SoundSamples() {
    const std::vector<ZentrovaAudio::Sound*> playing(sounds.begin(), sounds.end());
    for (ZentrovaAudio::Sound* sound : playing) {
        // Once detached, ~Sound no longer touches samples, which is about to be destroyed.
        sound->detach();
    }
    sounds.clear();
    buffer.reset();
}

namespace ZentrovaAudio {

Sound::Sound(SoundSamples* s) : samples(s) {
    // Without a buffer the source stays empty and silent, and format stays 0, so set_pan positions
    // the source instead of using gains.
    if (samples->buffer) {
        format = samples->buffer->format;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(samples->buffer->buffer));
    }
    samples->sounds.insert(this);
}

Sound::~Sound() {
    if (!detached) {
        // The sound leaves the set before detaching, while samples is still valid.
        samples->sounds.erase(this);
        detach();
    }
}

void Sound::apply_channel_gains() {
    if (!detached && samples->buffer) {
        samples->buffer->set_stereo_gains(left_gain, right_gain);
    }
}

void Sound::play() {
    alSourcePlay(source);
}

void Sound::stop() {
    alSourceStop(source);
}

int Sound::get_sample_rate() const {
    // Returning 0 once detached makes set_frequency do nothing for such a sound.
    return detached ? 0 : static_cast<int>(samples->sample_rate);
}

void Sound::set_loop(bool loop) {
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Sound::set_position(double seconds) {
    alSourcef(source, AL_SEC_OFFSET, static_cast<float>(seconds));
}

double Sound::get_position() const {
    ALfloat offset = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &offset);
    return offset;
}

}  // namespace ZentrovaAudio
