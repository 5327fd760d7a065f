// WavDecoder: the system's own reader of RIFF WAVE files with 16-bit integer
// samples, read from the whole file in memory. Every size taken from the file
// is checked against the file before use, so a damaged header can neither
// allocate nor read past the data.
#pragma once

#include <string>
#include <vector>

#include "audio/sound_decoder.h"

namespace ZentrovaAudio {

class WavDecoder : public SoundDecoder {
public:
    // Walks the chunks up to the "data" chunk. A refused file prints one line
    // (the reason and the path) on standard error, unless quiet, and stays not
    // open. The file is read whole first (core/file_read.h); one that cannot
    // be is "Invalid file".
    explicit WavDecoder(const std::string& path, bool quiet = false);

    bool is_open() const override { return data_start > 0; }
    // Returns whole blocks only; a trailing partial block is never returned.
    uint32_t read(int16_t* dest, uint32_t n) override;
    // Rounds down to a whole block and stays inside the data.
    void seek(double seconds) override;

    std::vector<char> bytes;  // the whole file
    uint64_t position = 0;    // of the next read in bytes
    uint32_t bits_per_sample = 0;
    uint32_t block_align = 0;
    int64_t data_start = 0;  // offset of the first data byte; 0 until found
    uint32_t data_size = 0;  // bytes of sample data the file really holds
    uint32_t remaining = 0;  // bytes of the data not yet read
};

}  // namespace ZentrovaAudio
