// OggDecoder: Ogg Vorbis files through vorbisfile, decoded from the whole file
// in memory to signed 16-bit native samples.
#pragma once

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstddef>
#include <string>
#include <vector>

#include "audio/sound_decoder.h"

namespace ZentrovaAudio {

class OggDecoder : public SoundDecoder {
public:
    // The file is read whole first (core/file_read.h) and decoded from memory.
    // Not open when it cannot be read, when vorbisfile refuses it or its stream information is
    // unusable (no channel format, no or an absurd sample rate, no length).
    explicit OggDecoder(const std::string& path);
    ~OggDecoder() override;

    OggDecoder(const OggDecoder&) = delete;
    OggDecoder& operator=(const OggDecoder&) = delete;

    bool is_open() const override { return info != nullptr; }
    uint32_t read(int16_t* dest, uint32_t n) override;
    // A failed seek prints "Seek failed" and leaves the position to the library.
    void seek(double seconds) override;

    // The file's bytes and vorbisfile's read position in them.
    struct MemorySource {
        std::vector<char> bytes;
        size_t at = 0;
    };

    MemorySource source;
    OggVorbis_File stream{};
    vorbis_info* info = nullptr;  // null while not open
    int bitstream = 0;
};

}  // namespace ZentrovaAudio
