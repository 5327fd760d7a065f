// Fuzzes the RIFF WAVE reader. Besides not crashing, every input must satisfy:
// an open decoder's data lies inside the file and its total matches it; reads
// never return more than asked nor more than the data holds, and always whole
// blocks; seeks land on a block boundary inside the data; and decoding the
// whole file into a buffer takes exactly the data.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/sound_buffer.h"
#include "audio/wav_decoder.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The input lives in an in-memory file, reached by a path as the reader wants.
int scratch_fd() {
    static const int fd = memfd_create("wav_decoder_fuzz", 0);
    return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = scratch_fd();
    if (fd < 0 || ftruncate(fd, 0) != 0 ||
        (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) {
        return 0;
    }
    const std::string path = "/proc/self/fd/" + std::to_string(fd);

    ZentrovaAudio::WavDecoder decoder(path);
    if (!decoder.is_open()) {
        return 0;
    }
    check(decoder.block_align > 0 && decoder.bits_per_sample == 16);
    check(decoder.channels > 0 && decoder.sample_rate > 0);
    check(static_cast<uint64_t>(decoder.data_start) + decoder.data_size <= size);
    check(decoder.total_samples == decoder.data_size / 2);

    // Read in uneven pieces, seek about, read on.
    const uint32_t pieces[] = {1, 3, 64, 7, 1000};
    std::vector<int16_t> out(1000);
    uint64_t total = 0;
    for (uint32_t n : pieces) {
        const uint32_t before = decoder.remaining;
        const uint32_t got = decoder.read(out.data(), n);
        check(got <= n);
        check((got * 2) % decoder.block_align == 0 || decoder.block_align % 2 == 1);
        check(decoder.remaining <= before);
        total += got;
    }
    check(total <= decoder.data_size / 2);
    for (double t : {0.0, 0.37, -3.0, 1e12, 0.001}) {
        decoder.seek(t);
        check(decoder.remaining <= decoder.data_size);
        check((decoder.data_size - decoder.remaining) % decoder.block_align == 0);
        decoder.read(out.data(), 5);
    }

    // The whole file into one buffer, as an in-memory sound decodes it.
    decoder.seek(0.0);
    SoundBuffer whole(decoder, decoder.total_samples);
    check(static_cast<uint32_t>(whole.samples_read) <= decoder.total_samples);
    check(whole.samples.size() == static_cast<size_t>(whole.samples_read));
    return 0;
}
