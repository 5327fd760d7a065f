// Fuzzes the files a world's pictures and the game's shaders come from. The
// first byte chooses: an even byte makes the rest an item icon, altar or
// encyclopedia picture ("<name>.png"), an odd one a shader source
// ("offset.frag" in the shader folder).
// A picture goes through the picture loader as the picture objects use it:
// Image::from_file (which reads it whole with load_png_file), with the
// colour key that bits 1 to 3 choose when bit 4 is set, then into a picture
// object's collision shape, whose pixels are tested (every one of a small
// picture, an even spread of a large one). A picture that loads must have
// a size within the limits and exactly its pixels.
// Compiling and linking a shader needs GL; what the renderer does before it
// is read the source whole (read_whole_file) and hand its bytes and length to
// the compiler. That part is fuzzed: the buffer must hold exactly the file's
// bytes, and its length must fit the compiler's length argument.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/color.h"
#include "fuzz_files.h"
#include "fuzz_play.h"
#include "graphics/image.h"
#include "graphics/shader.h"
#include "runtime/frame_object.h"
#include "runtime/sprite_collision.h"

namespace {

using fuzz_play::check;

void read_shader(const std::uint8_t* data, std::size_t size) {
    set_shader_path(fuzz_files::scratch_dir());
    const std::string path = fuzz_files::write("offset.frag", data, size);
    std::vector<char> source;
    check(read_whole_file(path, source));
    check(source.size() == size && (size == 0 || std::memcmp(source.data(), data, size) == 0));
    check(source.size() <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()));
}

void load_picture(std::uint8_t choice, const std::uint8_t* data, std::size_t size) {
    const std::string path = fuzz_files::write("Moon Dew.png", data, size);
    // The colour key of the altars' pictures: one of eight colours.
    const Color key((choice & 2) ? 255 : 0, (choice & 4) ? 255 : 0, (choice & 8) ? 255 : 0, 255);
    const std::unique_ptr<Image> picture =
        Image::from_file(path, 0, 0, 0, 0, (choice & 16) != 0 ? &key : nullptr);
    if (picture->pixels == nullptr) {
        return;
    }
    check(picture->width > 0 && picture->width <= kMaxPngDimension);
    check(picture->height > 0 && picture->height <= kMaxPngDimension);
    // Shared as a picture object shares the cache's picture, with its
    // collision shape; each pixel is asked once.
    const std::unique_ptr<Image> shown = Image::share_from(picture.get());
    FrameObject owner("Item Image", 0, 0, 0);
    SpriteCollision shape(&owner);
    shape.picture = shown.get();
    shape.update_transform();
    check(shape.width == picture->width && shape.height == picture->height);
    const int step = shape.width * static_cast<long long>(shape.height) > (1 << 16) ? 61 : 1;
    std::size_t solid = 0;
    for (int y = 0; y < shape.height; y += step) {
        for (int x = 0; x < shape.width; x += step) {
            solid += shape.test_pixel(x, y) ? 1 : 0;
        }
    }
    (void)solid;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz_files::silence_stdout();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    if ((data[0] & 1) != 0) {
        read_shader(data + 1, size - 1);
    } else {
        load_picture(data[0], data + 1, size - 1);
    }
    return 0;
}
