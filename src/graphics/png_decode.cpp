// The PNG decoder of Image: one stream from a stdio file to 8-bit RGBA,
// through libpng.
//
// libpng reports errors by longjmp. Everything that must survive the jump
// lives in a plain record reached through a pointer, and the function that
// holds the set-jump point owns no object with a destructor, so a jump can
// neither clobber a value nor skip a destructor.
#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "core/file_read.h"
#include "graphics/image.h"

namespace {

struct PngReadState {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end_info = nullptr;
    png_bytep pixels = nullptr;
    png_bytepp rows = nullptr;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool has_alpha = false;
};

// Prints libpng's message as its own handlers do, unless it was printed before.
void print_once(PngMessages* printed, const char* kind, png_const_charp message) {
    const char* text = message != nullptr ? message : "";
    if (printed->insert(std::string(kind) + text).second) {
        std::fprintf(stderr, "libpng %s: %s\n", kind, text);
    }
}

// The error handler must not return; it jumps back once the line is printed
// (print_once has returned, so no destructor is skipped).
[[noreturn]] void error_once(png_structp png, png_const_charp message) {
    print_once(static_cast<PngMessages*>(png_get_error_ptr(png)), "error", message);
    png_longjmp(png, 1);
}

void warning_once(png_structp png, png_const_charp message) {
    print_once(static_cast<PngMessages*>(png_get_error_ptr(png)), "warning", message);
}

// Everything that may jump back. Returns false when libpng reported an error
// or the stream is unusable; the caller releases what was made either way.
bool read_stream(FILE* file, PngReadState* s) {
    if (setjmp(png_jmpbuf(s->png))) {
        return false;
    }
    // Refused before anything is allocated: the header's size times four
    // must fit the buffer we make for it.
    png_set_user_limits(s->png, kMaxPngDimension, kMaxPngDimension);
    // The chunks whose size only their header gives and that nothing here
    // uses (texts, colour profile, suggested palettes, calibration, scale,
    // Exif) are skipped unread. Read, libpng reserves what the header claims
    // before it reads a byte, up to 2 GiB for a file of a few hundred bytes;
    // its own limit on that only warns when the chunk follows the pixels.
    static const png_byte kSkippedChunks[] = "tEXt\0zTXt\0iTXt\0iCCP\0sPLT\0pCAL\0sCAL\0eXIf";
    constexpr int kNameBytes = 5;  // four letters and a terminating zero
    png_set_keep_unknown_chunks(s->png, PNG_HANDLE_CHUNK_NEVER, kSkippedChunks,
                                sizeof(kSkippedChunks) / kNameBytes);
    png_init_io(s->png, file);
    png_read_info(s->png, s->info);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bit_depth = 0;
    int color_type = 0;
    png_get_IHDR(s->png, s->info, &width, &height, &bit_depth, &color_type, nullptr, nullptr,
                 nullptr);

    // Only gray with alpha and RGBA count as having alpha, even when a tRNS
    // chunk makes some pixels of another type transparent.
    s->has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) != 0;
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(s->png);
    }
    if (color_type == PNG_COLOR_TYPE_GRAY && bit_depth < 8) {
        png_set_expand_gray_1_2_4_to_8(s->png);
    }
    if (png_get_valid(s->png, s->info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(s->png);
    }
    if (bit_depth == 16) {
        png_set_strip_16(s->png);
    }
    if (bit_depth < 8) {
        png_set_packing(s->png);
    }
    if (!s->has_alpha) {
        png_set_add_alpha(s->png, 0xFF, PNG_FILLER_AFTER);
    }
    if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(s->png);
    }
    // png_read_image de-interlaces by itself; asking first keeps it quiet
    // after png_read_update_info.
    png_set_interlace_handling(s->png);
    png_read_update_info(s->png, s->info);

    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    if (width == 0 || height == 0 || png_get_rowbytes(s->png, s->info) != row_bytes) {
        return false;
    }
    s->pixels = static_cast<png_bytep>(std::malloc(row_bytes * height));
    s->rows = static_cast<png_bytepp>(std::malloc(sizeof(png_bytep) * height));
    if (s->pixels == nullptr || s->rows == nullptr) {
        return false;
    }
    for (png_uint_32 y = 0; y < height; ++y) {
        s->rows[y] = s->pixels + row_bytes * y;
    }
    png_read_image(s->png, s->rows);
    png_read_end(s->png, s->end_info);
    s->width = width;
    s->height = height;
    return true;
}

}  // namespace

PixelBuffer decode_png(FILE* file, int& width, int& height, bool& has_alpha, PngMessages* printed) {
    if (file == nullptr) {
        return nullptr;
    }
    PngReadState state;
    state.png =
        printed != nullptr
            ? png_create_read_struct(PNG_LIBPNG_VER_STRING, printed, error_once, warning_once)
            : png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (state.png == nullptr) {
        return nullptr;
    }
    state.info = png_create_info_struct(state.png);
    state.end_info = png_create_info_struct(state.png);
    const bool ok = state.info != nullptr && state.end_info != nullptr && read_stream(file, &state);
    png_destroy_read_struct(&state.png, state.info ? &state.info : nullptr,
                            state.end_info ? &state.end_info : nullptr);
    std::free(state.rows);
    if (!ok) {
        std::free(state.pixels);
        return nullptr;
    }
    width = static_cast<int>(state.width);
    height = static_cast<int>(state.height);
    has_alpha = state.has_alpha;
    return PixelBuffer(reinterpret_cast<uint32_t*>(state.pixels));
}

PixelBuffer load_png_file(const std::string& path, int& width, int& height, bool& has_alpha) {
    std::vector<char> bytes;
    if (load_whole_file(path, kMaxPngFileBytes, bytes) != FileReadStatus::Ok || bytes.empty()) {
        return nullptr;
    }
    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    PixelBuffer pixels = decode_png(file, width, height, has_alpha);
    std::fclose(file);
    return pixels;
}
