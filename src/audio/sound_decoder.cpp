// Choosing a decoder by extension.
#include "audio/sound_decoder.h"

#include <iostream>

#include "audio/ogg_decoder.h"
#include "audio/wav_decoder.h"

namespace ZentrovaAudio {

namespace {

// The decoder the path's extension names ("wav" when it has no "."), whether
// open or not; null for an extension without one.
std::unique_ptr<SoundDecoder> decoder_for(const std::string& path, bool quiet) {
    // With no dot the default "wav" stays. rfind takes the last dot anywhere in the path, so
    // "dir.v1/sound" gives "v1/sound", which matches no decoder.
    std::string extension = "wav";
    const std::string::size_type dot = path.rfind('.');
    if (dot != std::string::npos) {
        extension = path.substr(dot + 1);
    }
    // Only ASCII letters are lower-cased, so "Hurt.OGG" picks the Ogg reader just as "Hurt.ogg"
    // would.
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (extension == "wav") {
        return std::make_unique<WavDecoder>(path, quiet);
    }
    if (extension == "ogg") {
        return std::make_unique<OggDecoder>(path);
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<SoundDecoder> create_decoder(const std::string& path) {
    // Not quiet: a refused WAV file first prints its own reason on standard error, then the open
    // check below adds a line on standard output.
    std::unique_ptr<SoundDecoder> decoder = decoder_for(path, false);
    if (!decoder) {
        std::cout << "No decoder available for " << path << std::endl;
        return nullptr;
    }
    if (!decoder->is_open()) {
        std::cout << "Could not load sound '" << path << "'" << std::endl;
        return nullptr;
    }
    return decoder;
}

bool sound_file_opens(const std::string& path) {
    // Quiet, so a probe prints nothing; the decoder only serves the open check and is destroyed on
    // return.
    const std::unique_ptr<SoundDecoder> decoder = decoder_for(path, true);
    return decoder && decoder->is_open();
}

bool is_supported_channel_count(uint32_t channels) {
    switch (channels) {
        case 1:
        case 2:
        case 4:
        case 6:
        case 7:
        case 8:
            return true;
        default:
            return false;
    }
}

}  // namespace ZentrovaAudio
