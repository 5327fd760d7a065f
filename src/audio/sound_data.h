// SoundData: a playable source kept by the sound player. Each play makes a new
// playing sound owned by the channel: SoundFile streams its file anew every
// time; SoundMemory decodes its file once and shares the samples.
#pragma once

#include <memory>
#include <string>

#include "audio/sound.h"
#include "audio/sound_base.h"

class SoundData {
public:
    virtual ~SoundData() = default;
    // A new playing sound, or null; is_stream tells which kind it is.
    virtual std::unique_ptr<ZentrovaAudio::SoundBase> create_sound(bool& is_stream) {
        (void)is_stream;
        return nullptr;
    }
};

class SoundFile : public SoundData {
public:
    explicit SoundFile(std::string file_path) : path(std::move(file_path)) {}
    std::unique_ptr<ZentrovaAudio::SoundBase> create_sound(bool& is_stream) override;

    std::string path;
};

class SoundMemory : public SoundData {
public:
    // Decodes the file now.
    explicit SoundMemory(const std::string& path);
    // Detaches every sound still playing the samples.
    ~SoundMemory() override;
    std::unique_ptr<ZentrovaAudio::SoundBase> create_sound(bool& is_stream) override;

    std::unique_ptr<SoundSamples> samples;
};
