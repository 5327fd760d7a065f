// SoundDecoder: turns one sound file into interleaved signed 16-bit samples.
// Two kinds exist, chosen by the file name's extension in create_decoder: the
// RIFF WAVE reader (audio/wav_decoder.h) and the Ogg Vorbis reader
// (audio/ogg_decoder.h). In-memory sounds decode a whole file once; streamed
// sounds keep a decoder open and read one second at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ZentrovaAudio {

class SoundDecoder {
public:
    virtual ~SoundDecoder() = default;

    // True when the file was recognised and samples can be read.
    virtual bool is_open() const = 0;
    // Writes at most n samples (single 16-bit values, not frames) and returns
    // how many; fewer only at the end of the data.
    virtual uint32_t read(int16_t* dest, uint32_t n) = 0;
    // The next read starts at this time in seconds.
    virtual void seek(double seconds) = 0;

    uint32_t total_samples = 0;  // all channels together
    uint32_t channels = 0;
    uint32_t sample_rate = 0;  // Hz
};

// Opens the file with the decoder its extension names ("wav" when the path has
// no "."). An unknown extension prints "No decoder available for <path>"; a file
// that does not open prints "Could not load sound '<path>'". Both give null.
std::unique_ptr<SoundDecoder> create_decoder(const std::string& path);

// Whether create_decoder would give a decoder for the path; prints nothing.
bool sound_file_opens(const std::string& path);

// True for the channel counts that have an OpenAL format (1, 2, 4, 6, 7, 8).
bool is_supported_channel_count(uint32_t channels);

}  // namespace ZentrovaAudio
