// The PNG decoder and file pictures: every colour form to 8-bit RGBA, the
// alpha flag, colour keys, streams laid end to end and damaged input.
#include <gtest/gtest.h>

#include <zlib.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/image.h"
#include "support/child_process.h"
#include "support/output_capture.h"
#include "support/temp_dir.h"
#include "tools/png_encode.h"

namespace {

using png_encode::Form;
using png_encode::rgba;

struct Decoded {
    PixelBuffer pixels;
    int width = -1;
    int height = -1;
    bool has_alpha = false;
    long end_position = -1;
};

Decoded decode_bytes(const std::vector<uint8_t>& bytes) {
    Decoded d;
    FILE* file = fmemopen(const_cast<uint8_t*>(bytes.data()), bytes.size(), "rb");
    if (file == nullptr) {
        return d;
    }
    d.pixels = decode_png(file, d.width, d.height, d.has_alpha);
    d.end_position = std::ftell(file);
    std::fclose(file);
    return d;
}

std::string as_bytes(const std::vector<uint8_t>& v) {
    return std::string(v.begin(), v.end());
}

// A 6 x 3 picture with opaque colours, half-transparent and clear pixels,
// pure magenta and grays.
png_encode::Rgba sample_picture() {
    png_encode::Rgba p(6, 3);
    const uint32_t pixels[] = {
        rgba(255, 0, 255), rgba(10, 20, 30),      rgba(200, 100, 50, 128),
        rgba(0, 0, 0, 0),  rgba(255, 255, 255),   rgba(128, 128, 128),
        rgba(0, 0, 0),     rgba(255, 0, 255, 40), rgba(90, 90, 90, 200),
        rgba(17, 34, 51),  rgba(255, 0, 255),     rgba(250, 250, 250, 0),
        rgba(64, 64, 64),  rgba(1, 2, 3),         rgba(200, 200, 200, 255),
        rgba(255, 0, 255), rgba(30, 30, 30, 255), rgba(220, 10, 10),
    };
    p.pixels.assign(std::begin(pixels), std::end(pixels));
    return p;
}

// What the decoder must give for a picture stored in a form.
uint32_t expected_pixel(uint32_t p, Form form, uint32_t rgb_key) {
    using png_encode::alpha;
    using png_encode::red;
    const int gray = red(p);
    switch (form) {
        case Form::Rgba8:
        case Form::Rgba16:
        case Form::PaletteTrns:
            return p;
        case Form::Rgb8:
        case Form::Palette:
            return p | 0xFF000000u;
        case Form::RgbTrns:
            return alpha(p) < 128 ? (rgb_key & 0xFFFFFFu) : (p | 0xFF000000u);
        case Form::Gray8:
            return rgba(gray, gray, gray);
        case Form::Gray1:
            return gray >= 128 ? rgba(255, 255, 255) : rgba(0, 0, 0);
        case Form::Gray1Trns:
            return gray >= 128 && alpha(p) >= 128 ? rgba(255, 255, 255) : rgba(0, 0, 0, 0);
        case Form::GrayAlpha8:
        case Form::GrayAlpha16:
            return rgba(gray, gray, gray, alpha(p));
    }
    return 0;
}

struct FormCase {
    Form form;
    bool interlaced;
    bool has_alpha;
};

class DecodeForm : public testing::TestWithParam<FormCase> {};

TEST_P(DecodeForm, GivesEightBitRgbaAndTheAlphaFlag) {
    const FormCase c = GetParam();
    const png_encode::Rgba picture = sample_picture();
    png_encode::Options options;
    options.interlaced = c.interlaced;
    const std::vector<uint8_t> stream = png_encode::encode(picture, c.form, options);

    const Decoded d = decode_bytes(stream);
    ASSERT_TRUE(d.pixels);
    EXPECT_EQ(d.width, 6);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.has_alpha, c.has_alpha);
    EXPECT_EQ(d.end_position, static_cast<long>(stream.size()));
    // The RGB form's key is the first colour that no opaque pixel uses.
    const uint32_t rgb_key = rgba(0, 255, 0);
    for (int i = 0; i < 18; ++i) {
        EXPECT_EQ(d.pixels[i], expected_pixel(picture.pixels[i], c.form, rgb_key)) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    AllForms, DecodeForm,
    testing::Values(FormCase{Form::Rgba8, false, true}, FormCase{Form::Rgba16, false, true},
                    FormCase{Form::Rgb8, false, false}, FormCase{Form::RgbTrns, false, false},
                    FormCase{Form::Palette, false, false},
                    FormCase{Form::PaletteTrns, false, false}, FormCase{Form::Gray8, false, false},
                    FormCase{Form::Gray1, false, false}, FormCase{Form::Gray1Trns, false, false},
                    FormCase{Form::GrayAlpha8, false, true},
                    FormCase{Form::GrayAlpha16, false, true}, FormCase{Form::Rgba8, true, true},
                    FormCase{Form::PaletteTrns, true, false}, FormCase{Form::Gray1, true, false}));

TEST(DecodePng, ReadsStreamsLaidEndToEndOneAfterTheOther) {
    png_encode::Rgba a(3, 2, rgba(255, 0, 0));
    png_encode::Rgba b(5, 4, rgba(0, 0, 255, 100));
    std::vector<uint8_t> bytes = png_encode::encode(a, Form::Palette);
    const long second = static_cast<long>(bytes.size());
    const std::vector<uint8_t> tail = png_encode::encode(b, Form::Rgba8);
    bytes.insert(bytes.end(), tail.begin(), tail.end());

    FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    ASSERT_NE(file, nullptr);
    int w = 0;
    int h = 0;
    bool alpha = false;
    PixelBuffer first = decode_png(file, w, h, alpha);
    ASSERT_TRUE(first);
    EXPECT_EQ(std::ftell(file), second);
    PixelBuffer next = decode_png(file, w, h, alpha);
    ASSERT_TRUE(next);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 4);
    EXPECT_TRUE(alpha);
    EXPECT_EQ(next[19], rgba(0, 0, 255, 100));
    std::fclose(file);
}

// Offsets of the header chunk's fields in a stream.
constexpr size_t kWidthAt = 16;
constexpr size_t kHeightAt = 20;
constexpr size_t kIhdrCrcAt = 29;

void put_be32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
    bytes[at] = uint8_t(v >> 24);
    bytes[at + 1] = uint8_t(v >> 16);
    bytes[at + 2] = uint8_t(v >> 8);
    bytes[at + 3] = uint8_t(v);
}

// Rewrites the header's size and its CRC, so only the size is wrong.
std::vector<uint8_t> with_size(std::vector<uint8_t> bytes, uint32_t width, uint32_t height) {
    put_be32(bytes, kWidthAt, width);
    put_be32(bytes, kHeightAt, height);
    put_be32(bytes, kIhdrCrcAt, uint32_t(crc32(0, bytes.data() + 12, 17)));
    return bytes;
}

TEST(DecodePng, RefusesDamagedStreamsWithoutCrashing) {
    const std::vector<uint8_t> good = png_encode::encode(sample_picture(), Form::Rgba8);
    std::vector<std::vector<uint8_t>> bad;
    for (size_t cut :
         {size_t(0), size_t(7), size_t(20), size_t(40), good.size() - 13, good.size() - 1}) {
        bad.emplace_back(good.begin(), good.begin() + long(cut));
    }
    std::vector<uint8_t> header_crc = good;
    header_crc[kIhdrCrcAt] ^= 0x5A;
    bad.push_back(header_crc);
    std::vector<uint8_t> data_crc = good;
    data_crc[good.size() - 17] ^= 0x01;  // the last byte of the IDAT CRC
    bad.push_back(data_crc);
    std::vector<uint8_t> signature = good;
    signature[1] = 'X';
    bad.push_back(signature);
    // Absurd sizes: beyond the limit, beyond int range, zero, and a size
    // whose byte count would overflow 32 bits.
    bad.push_back(with_size(good, 20000, 3));
    bad.push_back(with_size(good, 6, 0x7FFFFFFF));
    bad.push_back(with_size(good, 0, 3));
    bad.push_back(with_size(good, 4096, 4096));  // allowed size, data far too short

    begin_stderr_capture();
    for (size_t i = 0; i < bad.size(); ++i) {
        const Decoded d = decode_bytes(bad[i]);
        EXPECT_FALSE(d.pixels) << "case " << i;
    }
    const std::string errors = end_stderr_capture();
    EXPECT_NE(errors.find("libpng error"), std::string::npos);
}

// The process's peak of reserved memory so far, in kB (/proc/self/status).
long peak_reserved_kb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmPeak:", 0) == 0) {
            return std::stol(line.substr(7));
        }
    }
    return -1;
}

// A chunk whose header claims almost 2 GiB in a stream of a few hundred
// bytes: the stream is refused as cut short, and no more than a few MiB is
// ever reserved for it, whether the chunk comes before the pixels or after
// them. Each case runs in a child process, whose peak starts at its size.
TEST(DecodePng, AChunkClaimingMoreThanTheStreamHoldsReservesNothingForIt) {
    const std::vector<uint8_t> good = png_encode::encode(sample_picture(), Form::Rgba8);
    constexpr size_t kAfterHeader = 33;  // signature and IHDR
    const size_t before_end = good.size() - 12;
    const struct {
        const char* type;
        size_t at;
    } cases[] = {{"tEXt", before_end},   {"zTXt", before_end},   {"iTXt", before_end},
                 {"tEXt", kAfterHeader}, {"iCCP", kAfterHeader}, {"sPLT", kAfterHeader},
                 {"eXIf", kAfterHeader}};
    for (const auto& c : cases) {
        std::vector<uint8_t> chunk(8);
        put_be32(chunk, 0, 0x7FFF0000u);
        std::copy(c.type, c.type + 4, chunk.begin() + 4);
        const std::string text = "date:modify";
        chunk.insert(chunk.end(), text.begin(), text.end());
        std::vector<uint8_t> bytes = good;
        bytes.insert(bytes.begin() + long(c.at), chunk.begin(), chunk.end());
        const ChildResult child = run_in_child([&] {
            const long before = peak_reserved_kb();
            begin_stderr_capture();
            const bool decoded = static_cast<bool>(decode_bytes(bytes).pixels);
            end_stderr_capture();
            const long grown = peak_reserved_kb() - before;
            std::cout << (before < 0 ? -1 : grown) << " " << decoded << std::flush;
        });
        ASSERT_TRUE(WIFEXITED(child.status)) << c.type;
        long grown_kb = -2;
        int decoded = -1;
        std::istringstream(child.output) >> grown_kb >> decoded;
        EXPECT_GE(grown_kb, 0) << c.type << " at " << c.at;
        EXPECT_LT(grown_kb, 64 * 1024) << c.type << " at " << c.at;
        EXPECT_EQ(decoded, 0) << c.type << " at " << c.at;
    }
}

TEST(LoadPngFile, MissingFileGivesNothing) {
    int w = 7;
    int h = 7;
    bool alpha = true;
    EXPECT_FALSE(load_png_file("/nonexistent/folder/picture.png", w, h, alpha));
    EXPECT_EQ(w, 7);
}

TEST(ImageFromFile, LoadsThroughBackslashPathsAndKeepsItsPoints) {
    TempDir dir;
    dir.write("p.png", as_bytes(png_encode::encode(sample_picture(), Form::Rgba8)));
    auto image = Image::from_file(dir.path() + "\\p.png", 3, 4, 5, 6, nullptr);
    ASSERT_NE(image->pixels, nullptr);
    EXPECT_EQ(image->offset, -1);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->hot_x, 3);
    EXPECT_EQ(image->hot_y, 4);
    EXPECT_EQ(image->action_x, 5);
    EXPECT_EQ(image->action_y, 6);
    EXPECT_EQ(image->texture, 0u);
    EXPECT_EQ(*image->pixel_at(4, 2), rgba(30, 30, 30));
}

TEST(ImageFromFile, UnreadableFileSaysSoAndStaysEmpty) {
    TempDir dir;
    const std::string broken = dir.write("broken.png", "\x89PNG\r\n\x1a\nnot really");
    for (const std::string& path : {dir.at("missing.png"), broken}) {
        begin_stdout_capture();
        begin_stderr_capture();
        auto image = Image::from_file(path, 0, 0, 0, 0, nullptr);
        const std::string out = end_stdout_capture();
        end_stderr_capture();
        EXPECT_EQ(out, "Could not load image \"" + path + "\"\n");
        EXPECT_EQ(image->pixels, nullptr);
        EXPECT_EQ(image->width, 0);
        EXPECT_EQ(image->height, 0);
    }
}

struct KeyCase {
    Form form;
    Color key;
    std::vector<int> cleared;  // pixel indices whose alpha becomes 0
};

class ColourKey : public testing::TestWithParam<KeyCase> {};

TEST_P(ColourKey, ClearsTheAlphaOfExactlyTheMatchingPixels) {
    const KeyCase c = GetParam();
    TempDir dir;
    const png_encode::Rgba picture = sample_picture();
    dir.write("p.png", as_bytes(png_encode::encode(picture, c.form)));
    auto keyed = Image::from_file(dir.at("p.png"), 0, 0, 0, 0, &c.key);
    auto plain = Image::from_file(dir.at("p.png"), 0, 0, 0, 0, nullptr);
    ASSERT_NE(keyed->pixels, nullptr);
    for (int i = 0; i < 18; ++i) {
        const bool cleared = std::find(c.cleared.begin(), c.cleared.end(), i) != c.cleared.end();
        const uint32_t want = cleared ? (plain->pixels[i] & 0x00FFFFFFu) : plain->pixels[i];
        EXPECT_EQ(keyed->pixels[i], want) << "pixel " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ColourKey,
    testing::Values(
        // Pure opaque magenta in an RGB picture: pixels 0, 7 (alpha dropped), 10, 15.
        KeyCase{Form::Rgb8, Color(255, 0, 255, 255), {0, 7, 10, 15}},
        // A key with alpha 128 matches no pixel of a picture without alpha.
        KeyCase{Form::Rgb8, Color(255, 0, 255, 128), {}},
        // Palette pictures with tRNS still report no alpha, so they are keyed;
        // pixel 7 keeps its alpha 40 and is no match.
        KeyCase{Form::PaletteTrns, Color(255, 0, 255, 255), {0, 10, 15}},
        KeyCase{Form::Gray8, Color(64, 64, 64, 255), {12}},
        // Pictures with an alpha channel are never keyed.
        KeyCase{Form::Rgba8, Color(255, 0, 255, 255), {}},
        KeyCase{Form::Rgba16, Color(255, 0, 255, 255), {}}));

TEST(ImageShareFrom, TakesTheSourceAsItIsNow) {
    TempDir dir;
    dir.write("p.png", as_bytes(png_encode::encode(sample_picture(), Form::Rgba8)));
    auto source = Image::from_file(dir.at("p.png"), 2, 1, 4, 0, nullptr);
    auto copy = Image::share_from(source.get());
    EXPECT_EQ(copy->source, source.get());
    EXPECT_EQ(copy->offset, -1);
    EXPECT_EQ(copy->pixels, source->pixels);
    EXPECT_EQ(copy->width, 6);
    EXPECT_EQ(copy->height, 3);
    EXPECT_EQ(copy->hot_x, 2);
    EXPECT_EQ(copy->action_x, 4);
    copy->hot_x = 0;
    EXPECT_EQ(source->hot_x, 2);
    copy.reset();  // a copy frees nothing of its source
    EXPECT_EQ(*source->pixel_at(0, 0), rgba(255, 0, 255));
}

}  // namespace
