// Streamed playing: three queued one-second buffers refilled by the
// streaming thread.
#include "audio/sound_stream.h"

#include <cstdint>

#include "audio/audio_device.h"

namespace ZentrovaAudio {

namespace {

// Truncates toward zero, saturating: a negative or NaN time counts from 0.
uint64_t to_sample_count(double v) {
    // The negated test also catches NaN, since every comparison with NaN is false.
    if (!(v > 0.0)) {
        return 0;
    }
    // This literal rounds to 2^64, which is out of range for the cast, so anything at or above it
    // saturates instead.
    if (v >= 18446744073709551615.0) {
        return UINT64_MAX;
    }
    return static_cast<uint64_t>(v);
}

}  // namespace

SoundStream::SoundStream(const std::string& path) {
    decoder = create_decoder(path);
    // Without a decoder the buffers stay null, but the stream is still registered; play,
    // set_position and update all return at their decoder checks.
    if (decoder) {
        format = get_al_format(static_cast<int>(decoder->channels));
        for (auto& buffer : buffers) {
            buffer = std::make_unique<SoundBuffer>(decoder->sample_rate, decoder->channels);
        }
    }
    DeviceLock lock;
    if (global_audio_device != nullptr) {
        global_audio_device->add_stream(this);
    }
}

SoundStream::~SoundStream() {
    // stop clears playing under the device lock, so update skips this stream before it is taken
    // off the device.
    stop();
    {
        DeviceLock lock;
        if (global_audio_device != nullptr) {
            global_audio_device->remove_stream(this);
        }
    }
    // A source left playing by set_position on a stopped stream still holds its
    // buffers; stop it so they can be unbound and deleted.
    alSourceStop(source);
    unqueue_all();
    alSourcei(source, AL_BUFFER, 0);
    for (auto& buffer : buffers) {
        buffer.reset();
    }
    decoder.reset();
}

void SoundStream::apply_channel_gains() {
    DeviceLock lock;
    for (auto& buffer : buffers) {
        if (buffer) {
            buffer->set_stereo_gains(left_gain, right_gain);
        }
    }
}

int SoundStream::get_status() const {
    const int status = SoundBase::get_status();
    // The base status of 0 with playing still set covers a source that ran dry before update
    // restarted it.
    if (status == 0 && playing) {
        return 2;
    }
    return status;
}

void SoundStream::play() {
    if (!decoder) {
        return;
    }
    // Resumes the source without rewinding the decoder or refilling.
    if (playing) {
        alSourcePlay(source);
        return;
    }
    decoder->seek(0.0);
    played_samples = 0;
    // fill_all stops at the first buffer that meets the end of a non-looping file, so a short file
    // may queue fewer than three buffers; at_end then keeps update from refilling.
    end_flags.fill(false);
    at_end = fill_all();
    alSourcePlay(source);
    // Last: from here on the streaming thread may touch the stream.
    playing.store(true, std::memory_order_release);
}

void SoundStream::stop() {
    if (!playing) {
        return;
    }
    {
        DeviceLock lock;
        // Cleared under the device lock, so update, which runs holding it, cannot refill while the
        // source is emptied below.
        playing = false;
    }
    alSourceStop(source);
    unqueue_all();
    alSourcei(source, AL_BUFFER, 0);
}

int SoundStream::get_sample_rate() const {
    return decoder ? static_cast<int>(decoder->sample_rate) : 0;
}

void SoundStream::set_loop(bool value) {
    loop = value;
}

void SoundStream::set_position(double seconds) {
    DeviceLock lock;
    if (!decoder) {
        return;
    }
    // Stopping marks every queued buffer processed, which unqueue_all needs before it can take
    // them all off.
    alSourceStop(source);
    unqueue_all();
    alSourcei(source, AL_BUFFER, 0);
    decoder->seek(seconds);
    // At 44100 Hz stereo, 1.5 s gives 132300 samples; counting restarts there so get_position adds
    // the source offset to the new start.
    const double samples = static_cast<double>(decoder->sample_rate) * seconds *
                           static_cast<double>(decoder->channels);
    played_samples = to_sample_count(samples);
    end_flags.fill(false);
    at_end = fill_all();
    alSourcePlay(source);
}

double SoundStream::get_position() const {
    if (!decoder || decoder->sample_rate == 0 || decoder->channels == 0) {
        return 0.0;
    }
    ALfloat offset = 0.0f;
    alGetSourcef(source, AL_SEC_OFFSET, &offset);
    // Samples in finished buffers over rate and channels give whole seconds, plus the offset in
    // the current buffer: 88200 samples at 44100 Hz stereo plus 0.25 gives 1.25 s.
    return static_cast<double>(played_samples) / decoder->sample_rate / decoder->channels + offset;
}

void SoundStream::update() {
    if (!playing || !decoder) {
        return;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) {
        // With at_end the last data has played out; otherwise the refills fell behind while data
        // was still due.
        if (at_end) {
            stop();
            return;
        }
        alSourcePlay(source);  // ran dry before this pass: carry on
    }
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    // Each finished buffer is unqueued in order, matched to its slot by OpenAL name, counted into
    // played_samples and refilled.
    for (; processed > 0; --processed) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
        int index = 0;
        for (int i = 0; i < audio_tuning::kStreamBuffers; ++i) {
            if (buffers[i]->buffer == name) {
                index = i;
            }
        }
        // The buffer filled when the file's end was met resets the count to 0 instead of adding
        // its size, so the position starts over after a loop wraps.
        if (end_flags[index]) {
            played_samples = 0;
            end_flags[index] = false;
        } else {
            ALint size = 0;
            ALint bits = 0;
            alGetBufferi(name, AL_SIZE, &size);
            alGetBufferi(name, AL_BITS, &bits);
            if (bits >= 8 && size > 0) {
                // AL_SIZE is in bytes; 176400 bytes at 16 bits gives 88200 samples of all
                // channels.
                played_samples += static_cast<uint64_t>(size / (bits / 8));
            }
        }
        if (!at_end) {
            at_end = refill(index);
        }
    }
}

bool SoundStream::refill(int i) {
    return refill_buffer(i, false);
}

bool SoundStream::refill_buffer(int i, bool from_start) {
    if (!decoder) {
        return true;
    }
    SoundBuffer& buffer = *buffers[i];
    // One second of samples over all channels: 44100 Hz stereo gives 88200.
    const uint32_t n = buffer.sample_rate * static_cast<uint32_t>(buffer.channels);
    bool result = false;
    if (!buffer.fill(*decoder, n)) {
        // Set before any wrap, so update can tell which queued buffer held the end of the file.
        end_flags[i] = true;
        if (loop) {
            // When looping, the decoder rewinds; a partly filled buffer is queued as it is and the
            // next refill reads on from the start.
            decoder->seek(0.0);
            if (buffer.samples_read == 0) {
                // A file without samples must not wrap forever: a refill that
                // started at the beginning and still found nothing ends it.
                if (from_start) {
                    return true;
                }
                // An empty fill at the end retries once, from the beginning, into the same buffer.
                return refill_buffer(i, true);
            }
        } else {
            result = true;
        }
    }
    // An empty buffer is not queued, so a stream at its end may have fewer buffers queued.
    if (buffer.samples_read > 0) {
        alSourceQueueBuffers(source, 1, &buffer.buffer);
    }
    return result;
}

bool SoundStream::fill_all() {
    for (int i = 0; i < audio_tuning::kStreamBuffers; ++i) {
        if (refill(i)) {
            return true;
        }
    }
    return false;
}

void SoundStream::unqueue_all() {
    ALint queued = 0;
    // Callers stop the source first, so every queued buffer counts as processed and can be
    // unqueued.
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    for (; queued > 0; --queued) {
        ALuint name = 0;
        alSourceUnqueueBuffers(source, 1, &name);
    }
}

}  // namespace ZentrovaAudio
