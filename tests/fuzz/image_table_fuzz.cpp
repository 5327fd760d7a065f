// Fuzzes the picture table reader ("World/Sprites.table") on a real file beside
// a small sprite archive of eight real PNG streams, then loads the first eight
// pictures from the offsets the table gives, as a preload does. Besides not
// crashing or leaking, every input must satisfy: a picture without a row (or
// with a bad one) has offset -1 and stays empty; the reader loads no pixels;
// and a loaded picture has a size within the decoder's limits.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_files.h"
#include "graphics/image_table.h"
#include "tools/png_encode.h"

namespace {

constexpr int kArchivePictures = 8;

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// Pictures of a few sizes and forms, end to end, as the archive holds them.
std::string make_archive() {
    std::string archive;
    for (int i = 0; i < kArchivePictures; ++i) {
        png_encode::Rgba picture(1 + i * 3, 1 + i, png_encode::rgba(i * 30, 200 - i * 20, 90));
        const auto form = i % 2 == 0 ? png_encode::Form::Rgba8 : png_encode::Form::Rgb8;
        const std::vector<uint8_t> stream = png_encode::encode(picture, form);
        archive.append(stream.begin(), stream.end());
    }
    return archive;
}

std::string archive_path;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    const std::string archive = make_archive();
    archive_path = fuzz_files::write(
        "Sprites.dat", reinterpret_cast<const uint8_t*>(archive.data()), archive.size());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    reset_image_table();  // forgets the rows and the archive path too
    fuzz_files::write("Sprites.table", data, size);
    set_sprite_archive(archive_path);
    load_image_table();
    for (int i = 0; i < kImageTableSize; ++i) {
        const Image* image = get_table_image(i);
        check(image->offset >= -1);
        check(image->pixels == nullptr);
    }

    for (int index = 0; index < kArchivePictures; ++index) {
        Image* image = get_table_image(index);
        image->load();
        if (image->offset == -1) {
            check(image->pixels == nullptr);
        }
        if (image->pixels != nullptr) {
            check(image->width > 0 && image->width <= kMaxPngDimension);
            check(image->height > 0 && image->height <= kMaxPngDimension);
        }
    }
    return 0;
}
