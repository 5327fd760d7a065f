// Sound sources: streamed files and decoded files.
#include "audio/sound_data.h"

#include "audio/sound_stream.h"

// is_stream is set to true before the stream is made, so the caller is told "stream" even when the
// file fails to decode and the stream never plays.
std::unique_ptr<ZentrovaAudio::SoundBase> SoundFile::create_sound(bool& is_stream) {
    is_stream = true;
    return std::make_unique<ZentrovaAudio::SoundStream>(path);
}

SoundMemory::SoundMemory(const std::string& path) : samples(std::make_unique<SoundSamples>(path)) {}

SoundMemory::~SoundMemory() = default;

std::unique_ptr<ZentrovaAudio::SoundBase> SoundMemory::create_sound(bool& is_stream) {
    is_stream = false;
    // Only a plain pointer to the one decoded sample set is passed on; ownership of it stays with
    // samples here.
    return std::make_unique<ZentrovaAudio::Sound>(samples.get());
}
