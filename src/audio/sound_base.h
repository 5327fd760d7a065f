// SoundBase: one playing sound over one OpenAL source, with panning and
// frequency. Each play of a sound source makes a new one (in memory:
// audio/sound.h; streamed: audio/sound_stream.h), owned by the channel that
// plays it.
#pragma once

#include <AL/al.h>

namespace ZentrovaAudio {

class SoundBase {
public:
    // Generates the source; with direct channels available it bypasses
    // virtualisation so stereo files play as recorded.
    SoundBase();
    virtual ~SoundBase();

    SoundBase(const SoundBase&) = delete;
    SoundBase& operator=(const SoundBase&) = delete;

    // Pushes the left and right gains into the stereo buffers.
    virtual void apply_channel_gains() {}
    // 0 stopped, 1 paused, 2 playing; always 0 once detached.
    virtual int get_status() const;
    virtual void play() = 0;
    virtual void stop() = 0;
    virtual int get_sample_rate() const = 0;
    virtual void set_loop(bool loop) = 0;
    virtual void set_position(double seconds) = 0;
    virtual double get_position() const = 0;

    // x from -1 (left) to 1 (right), clamped. Stereo sounds get per-side gains;
    // other formats are placed on a half circle around the listener.
    void set_pan(double x);
    // Plays at hz instead of the sound's own sample rate.
    void set_frequency(int hz);
    // Cuts the sound from data about to be destroyed: stops it and unbinds its
    // buffer. A detached sound is silent and reports status 0 from then on.
    void detach();

    ALuint source = 0;
    ALenum format = 0;  // of what the source plays
    double pan = 0.0;   // last pan applied, after clamping
    double left_gain = 1.0;
    double right_gain = 1.0;
    bool detached = false;
};

}  // namespace ZentrovaAudio
