// In-memory playing: SoundSamples holds a file decoded whole once, and each
// ZentrovaAudio::Sound plays that shared buffer on its own source.
#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "audio/sound_base.h"
#include "audio/sound_buffer.h"

namespace ZentrovaAudio {
class Sound;
}

class SoundSamples {
public:
    // Decodes the whole file into one buffer. A file that cannot be decoded has
    // been reported by create_decoder and leaves no buffer: its sounds are silent.
    explicit SoundSamples(const std::string& path);
    // Detaches every sound still playing these samples, then frees the buffer.
    ~SoundSamples();

    SoundSamples(const SoundSamples&) = delete;
    SoundSamples& operator=(const SoundSamples&) = delete;

    std::unique_ptr<SoundBuffer> buffer;
    uint32_t sample_rate = 0;
    uint32_t channels = 0;
    std::set<ZentrovaAudio::Sound*> sounds;  // playing these samples; not owned
};

namespace ZentrovaAudio {

class Sound : public SoundBase {
public:
    explicit Sound(SoundSamples* samples);
    ~Sound() override;

    // The buffer is shared by every play of the same samples, so the last pan
    // applied is heard on all of them (only with AL_SOFT_buffer_sub_data).
    void apply_channel_gains() override;
    void play() override;
    void stop() override;
    int get_sample_rate() const override;
    void set_loop(bool loop) override;
    void set_position(double seconds) override;
    double get_position() const override;

    SoundSamples* samples;  // not owned; dangling once detached, and then unused
};

}  // namespace ZentrovaAudio
