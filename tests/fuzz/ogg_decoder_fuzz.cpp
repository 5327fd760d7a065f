// Fuzzes the Ogg Vorbis reader on a real file. Besides not crashing or
// leaking, every input must satisfy: an open decoder has a channel count with
// an OpenAL format, a sample rate within the limit and a total of whole
// frames; reads never return more than asked, and always whole frames; seeks
// anywhere (even far outside the sound) leave it readable; and decoding the
// whole file into a buffer, as an in-memory sound does, stays within the total.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/audio_tuning.h"
#include "audio/ogg_decoder.h"
#include "audio/sound_buffer.h"
#include "fuzz_files.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz_files::write("Sound.ogg", data, size);
    ZentrovaAudio::OggDecoder decoder(path);
    if (!decoder.is_open()) {
        return 0;
    }
    check(ZentrovaAudio::is_supported_channel_count(decoder.channels));
    check(decoder.sample_rate > 0 && decoder.sample_rate <= audio_tuning::kMaxSampleRate);
    check(decoder.total_samples % decoder.channels == 0);

    // Read in uneven pieces, seek about, read on.
    const uint32_t pieces[] = {1, 3, 64, 7, 4096};
    std::vector<int16_t> out(4096);
    for (uint32_t n : pieces) {
        const uint32_t got = decoder.read(out.data(), n);
        check(got <= n);
        check(got % decoder.channels == 0);
    }
    for (double t : {0.0, 0.37, -3.0, 1e12, 0.001}) {
        decoder.seek(t);
        check(decoder.read(out.data(), 64) <= 64);
    }

    // The whole file into one buffer, as an in-memory sound decodes it; capped
    // so that a header claiming hours cannot take the run's memory.
    decoder.seek(0.0);
    const uint32_t want = std::min<uint32_t>(decoder.total_samples, 1u << 22);
    SoundBuffer whole(decoder, want);
    check(static_cast<uint32_t>(whole.samples_read) <= want);
    check(whole.samples.size() == static_cast<size_t>(whole.samples_read));
    return 0;
}
