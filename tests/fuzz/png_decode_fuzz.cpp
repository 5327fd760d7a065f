// Fuzzes the PNG decoder on streams laid end to end, as the sprite archive
// holds them. Besides not crashing or leaking, every decoded picture must have
// a size within the limits and the file position must move forward.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "graphics/image.h"

namespace {

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
    if (file == nullptr) {
        return 0;
    }
    // Up to three streams one after the other, as preloads read them.
    for (int stream = 0; stream < 3; ++stream) {
        const long start = std::ftell(file);
        int width = -1;
        int height = -1;
        bool has_alpha = false;
        PixelBuffer pixels = decode_png(file, width, height, has_alpha);
        if (!pixels) {
            break;
        }
        check(width > 0 && width <= kMaxPngDimension);
        check(height > 0 && height <= kMaxPngDimension);
        check(std::ftell(file) > start);
        // Touch the last pixel: the buffer must hold width x height of them.
        volatile uint32_t last = pixels[static_cast<size_t>(width) * height - 1];
        (void)last;
    }
    std::fclose(file);
    return 0;
}
