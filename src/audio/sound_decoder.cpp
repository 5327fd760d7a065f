// Choosing a decoder by extension.
#include "audio/sound_decoder.h"

#include <iostream>

#include "audio/ogg_decoder.h"
#include "audio/wav_decoder.h"

namespace ZentrovaAudio {

std::unique_ptr<SoundDecoder> create_decoder(const std::string& path) {
    std::string extension = "wav";
    const std::string::size_type dot = path.rfind('.');
    if (dot != std::string::npos) {
        extension = path.substr(dot + 1);
    }
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }

    std::unique_ptr<SoundDecoder> decoder;
    if (extension == "wav") {
        decoder = std::make_unique<WavDecoder>(path);
    } else if (extension == "ogg") {
        decoder = std::make_unique<OggDecoder>(path);
    } else {
        std::cout << "No decoder available for " << path << std::endl;
        return nullptr;
    }
    if (!decoder->is_open()) {
        std::cout << "Could not load sound '" << path << "'" << std::endl;
        return nullptr;
    }
    return decoder;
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
