// Writes RGBA pictures as PNG streams in a chosen colour form, through
// libpng's writer. Used by the picture generator and by the tests that need
// PNG fixtures. The output depends only on the input and the library
// versions, so a build writes the same bytes every time.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace png_encode {

// A picture: pixels R | G << 8 | B << 16 | A << 24, rows top to bottom.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Rgba() = default;
    Rgba(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(size_t(w) * h, fill) {}
    uint32_t& at(int x, int y) { return pixels[size_t(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

constexpr uint32_t rgba(int r, int g, int b, int a = 255) {
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
constexpr int red(uint32_t p) {
    return int(p & 0xFF);
}
constexpr int green(uint32_t p) {
    return int(p >> 8 & 0xFF);
}
constexpr int blue(uint32_t p) {
    return int(p >> 16 & 0xFF);
}
constexpr int alpha(uint32_t p) {
    return int(p >> 24);
}

// The stored form of a stream.
enum class Form {
    Rgba8,        // colour type 6
    Rgba16,       // colour type 6, 16 bits per sample
    Rgb8,         // colour type 2; alpha dropped
    RgbTrns,      // colour type 2 with a tRNS colour: pixels under half opaque keyed
    Palette,      // colour type 3 without tRNS; alpha dropped
    PaletteTrns,  // colour type 3 with tRNS alpha
    Gray8,        // colour type 0; the red sample is the gray level
    Gray1,        // colour type 0, 1 bit: red >= 128 is white
    Gray1Trns,    // 1-bit gray with tRNS: black is transparent
    GrayAlpha8,   // colour type 4
    GrayAlpha16,  // colour type 4, 16 bits per sample
};

struct Options {
    bool interlaced = false;
    int compression_level = 9;
};

namespace detail {

inline void fail(png_structp, png_const_charp message) {
    std::fprintf(stderr, "png_encode: %s\n", message);
    std::abort();
}
inline void ignore(png_structp, png_const_charp) {}
inline void append(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
inline void flush(png_structp) {}

// Packs samples of `bits` bits (1, 2, 4, 8) MSB first; 16-bit samples big-endian.
inline void put_sample(std::vector<uint8_t>& row, int index, int bits, int value) {
    if (bits == 16) {
        row[size_t(index) * 2] = uint8_t(value >> 8);
        row[size_t(index) * 2 + 1] = uint8_t(value & 0xFF);
    } else if (bits == 8) {
        row[size_t(index)] = uint8_t(value);
    } else {
        const int per_byte = 8 / bits;
        const int shift = 8 - bits * (index % per_byte + 1);
        row[size_t(index / per_byte)] |= uint8_t(value << shift);
    }
}

}  // namespace detail

// Colours of the picture in first-seen order, or an empty list when there are
// more than 256.
inline std::vector<uint32_t> palette_of(const Rgba& picture, bool keep_alpha) {
    std::vector<uint32_t> colours;
    std::map<uint32_t, int> seen;
    for (uint32_t p : picture.pixels) {
        const uint32_t c = keep_alpha ? p : (p | 0xFF000000u);
        if (seen.emplace(c, int(colours.size())).second) {
            colours.push_back(c);
            if (colours.size() > 256) {
                return {};
            }
        }
    }
    return colours;
}

// Encodes the picture in the given form. Palette forms need at most 256
// colours (checked by the caller with palette_of); the stream is complete,
// from the signature to IEND.
inline std::vector<uint8_t> encode(const Rgba& picture, Form form, Options options = {}) {
    std::vector<uint8_t> out;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, detail::fail, detail::ignore);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, detail::append, detail::flush);
    png_set_compression_level(png, options.compression_level);

    int color_type = PNG_COLOR_TYPE_RGB_ALPHA;
    int bits = 8;
    int channels = 4;
    switch (form) {
        case Form::Rgba8:
            break;
        case Form::Rgba16:
            bits = 16;
            break;
        case Form::Rgb8:
        case Form::RgbTrns:
            color_type = PNG_COLOR_TYPE_RGB;
            channels = 3;
            break;
        case Form::Palette:
        case Form::PaletteTrns:
            color_type = PNG_COLOR_TYPE_PALETTE;
            channels = 1;
            break;
        case Form::Gray8:
            color_type = PNG_COLOR_TYPE_GRAY;
            channels = 1;
            break;
        case Form::Gray1:
        case Form::Gray1Trns:
            color_type = PNG_COLOR_TYPE_GRAY;
            channels = 1;
            bits = 1;
            break;
        case Form::GrayAlpha8:
            color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            break;
        case Form::GrayAlpha16:
            color_type = PNG_COLOR_TYPE_GRAY_ALPHA;
            channels = 2;
            bits = 16;
            break;
    }
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), bits,
                 color_type, options.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);

    std::map<uint32_t, int> palette_index;
    if (color_type == PNG_COLOR_TYPE_PALETTE) {
        const bool keep_alpha = form == Form::PaletteTrns;
        const std::vector<uint32_t> colours = palette_of(picture, keep_alpha);
        if (colours.empty()) {
            detail::fail(png, "more than 256 colours for a palette");
        }
        std::vector<png_color> entries;
        std::vector<png_byte> alphas;
        for (size_t i = 0; i < colours.size(); ++i) {
            entries.push_back({png_byte(red(colours[i])), png_byte(green(colours[i])),
                               png_byte(blue(colours[i]))});
            alphas.push_back(png_byte(alpha(colours[i])));
            palette_index[colours[i]] = int(i);
        }
        png_set_PLTE(png, info, entries.data(), int(entries.size()));
        if (keep_alpha) {
            png_set_tRNS(png, info, alphas.data(), int(alphas.size()), nullptr);
        }
    }
    png_color_16 key{};
    if (form == Form::RgbTrns) {
        // Pixels at least half opaque are stored opaque, the others as a key
        // colour that no stored pixel has.
        const uint32_t candidates[] = {rgba(255, 0, 255), rgba(0, 255, 0), rgba(1, 2, 3),
                                       rgba(254, 1, 253)};
        for (uint32_t candidate : candidates) {
            bool used = false;
            for (uint32_t p : picture.pixels) {
                used = used || (alpha(p) >= 128 && (p & 0xFFFFFFu) == (candidate & 0xFFFFFFu));
            }
            if (!used) {
                key.red = png_uint_16(red(candidate));
                key.green = png_uint_16(green(candidate));
                key.blue = png_uint_16(blue(candidate));
                break;
            }
        }
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    if (form == Form::Gray1Trns) {
        key.gray = 0;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);

    const size_t row_bytes = (size_t(picture.width) * channels * bits + 7) / 8;
    std::vector<std::vector<uint8_t>> rows(size_t(picture.height),
                                           std::vector<uint8_t>(row_bytes, 0));
    const auto wide = [bits](int v) { return bits == 16 ? v * 257 : v; };
    for (int y = 0; y < picture.height; ++y) {
        std::vector<uint8_t>& row = rows[size_t(y)];
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t p = picture.at(x, y);
            const int base = x * channels;
            switch (form) {
                case Form::Rgba8:
                case Form::Rgba16:
                    detail::put_sample(row, base, bits, wide(red(p)));
                    detail::put_sample(row, base + 1, bits, wide(green(p)));
                    detail::put_sample(row, base + 2, bits, wide(blue(p)));
                    detail::put_sample(row, base + 3, bits, wide(alpha(p)));
                    break;
                case Form::Rgb8:
                case Form::RgbTrns: {
                    const bool keyed = form == Form::RgbTrns && alpha(p) < 128;
                    detail::put_sample(row, base, 8, keyed ? key.red : red(p));
                    detail::put_sample(row, base + 1, 8, keyed ? key.green : green(p));
                    detail::put_sample(row, base + 2, 8, keyed ? key.blue : blue(p));
                    break;
                }
                case Form::Palette:
                    detail::put_sample(row, base, 8, palette_index[p | 0xFF000000u]);
                    break;
                case Form::PaletteTrns:
                    detail::put_sample(row, base, 8, palette_index[p]);
                    break;
                case Form::Gray8:
                    detail::put_sample(row, base, 8, red(p));
                    break;
                case Form::Gray1:
                    detail::put_sample(row, base, 1, red(p) >= 128 ? 1 : 0);
                    break;
                case Form::Gray1Trns:
                    detail::put_sample(row, base, 1, alpha(p) >= 128 && red(p) >= 128 ? 1 : 0);
                    break;
                case Form::GrayAlpha8:
                case Form::GrayAlpha16:
                    detail::put_sample(row, base, bits, wide(red(p)));
                    detail::put_sample(row, base + 1, bits, wide(alpha(p)));
                    break;
            }
        }
    }
    std::vector<png_bytep> pointers;
    for (auto& row : rows) {
        pointers.push_back(row.data());
    }
    png_write_image(png, pointers.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace png_encode
