// Atlas sizing, bitmap conversion for upload, and the rate-limited check lines.
#include <gtest/gtest.h>

#include <string>

#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_library.h"
#include "graphics/font/ft_texture_font.h"
#include "support/output_capture.h"

namespace {

TEST(FontAtlas, NextPow2Clamped) {
    const struct {
        uint32_t n, maximum, expected;
    } cases[] = {
        {0, 1024, 0},     {1, 1024, 1},       {3, 1024, 4},       {256, 1024, 256},
        {257, 1024, 512}, {1025, 1024, 1024}, {5000, 4096, 4096},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(next_pow2_clamped(c.n, c.maximum), c.expected) << c.n;
    }
}

TEST(FontAtlas, SizedForTheWholeFace) {
    const struct {
        int cell_width, cell_height, glyphs, padding, maximum;
        AtlasSize expected;
    } cases[] = {
        {10, 19, 1000, 3, 1024, {1024, 256}},  // 101 glyphs a row, 10 rows
        {10, 19, 60, 3, 1024, {1024, 32}},
        {10, 19, 0, 3, 1024, {8, 8}},
        {10, 19, 1, 7, 1024, {32, 64}},  // outline padding
        // The game's face at 16 ppem: 3377 cells of 20 x 22 in 4096-texel rows.
        {20, 22, 3377, 3, 4096, {4096, 512}},
        // Cells wider than the atlas: one a row, height clamped.
        {5000, 5000, 10, 3, 4096, {4096, 4096}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(compute_atlas_size(c.cell_width, c.cell_height, c.glyphs, c.padding, c.maximum),
                  c.expected)
            << c.cell_width << "x" << c.cell_height << " " << c.glyphs;
    }
}

TEST(FontAtlas, HugeFaceBoxesDoNotWrapAround) {
    // In 32 bits 65536 cells of 65536 pixels wrap to 6, which would give an
    // 8-texel atlas with one glyph a row and a height far past any limit.
    const AtlasSize size = compute_atlas_size(65536, 65536, 65536, 3, 4096);
    EXPECT_EQ(size, (AtlasSize{4096, 4096}));
    const AtlasSize widest = compute_atlas_size(INT32_MAX, INT32_MAX, INT32_MAX, 7, 16384);
    EXPECT_EQ(widest, (AtlasSize{16384, 16384}));
}

TEST(FontAtlas, FailedCheckReportsEightTimesThenFallsSilent) {
    int failures = 0;
    begin_stderr_capture();
    for (int i = 0; i < 10; ++i) {
        report_failed_check(failures, "ft_glyph.cpp", 42, "xOffset >= 0");
    }
    const std::string err = end_stderr_capture();
    std::string expected;
    for (int i = 0; i < 8; ++i) {
        expected += "ASSERTION FAILED (ft_glyph.cpp:42): xOffset >= 0\n";
    }
    expected += "\\__ last warning for this assertion\n";
    EXPECT_EQ(err, expected);
}

class FontBitmap : public testing::Test {
protected:
    FT_Library library = *FontLibrary::instance().get_library();
    std::vector<unsigned char> out;
};

TEST_F(FontBitmap, TightGrayNeedsNoCopy) {
    unsigned char pixels[6] = {0, 10, 20, 30, 40, 50};
    FT_Bitmap bitmap{};
    bitmap.width = 3;
    bitmap.rows = 2;
    bitmap.pitch = 3;
    bitmap.buffer = pixels;
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    EXPECT_FALSE(tight_coverage(library, bitmap, out));
}

TEST_F(FontBitmap, PaddedAndUpwardGrayRowsAreRepacked) {
    // Rows of 3 pixels in 4 bytes; the upward form starts with the bottom row.
    unsigned char pixels[8] = {1, 2, 3, 99, 4, 5, 6, 99};
    FT_Bitmap bitmap{};
    bitmap.width = 3;
    bitmap.rows = 2;
    bitmap.pitch = 4;
    bitmap.buffer = pixels;
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    ASSERT_TRUE(tight_coverage(library, bitmap, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{1, 2, 3, 4, 5, 6}));
    bitmap.pitch = -4;
    ASSERT_TRUE(tight_coverage(library, bitmap, out));
    EXPECT_EQ(out, (std::vector<unsigned char>{4, 5, 6, 1, 2, 3}));
}

TEST_F(FontBitmap, MonochromeBecomesFullCoverage) {
    // 10 x 2 one-bit pixels, rows padded to 4 bytes.
    unsigned char pixels[8] = {0xA0, 0x40, 0, 0, 0xFF, 0xC0, 0, 0};
    FT_Bitmap bitmap{};
    bitmap.width = 10;
    bitmap.rows = 2;
    bitmap.pitch = 4;
    bitmap.buffer = pixels;
    bitmap.num_grays = 2;
    bitmap.pixel_mode = FT_PIXEL_MODE_MONO;
    ASSERT_TRUE(tight_coverage(library, bitmap, out));
    const std::vector<unsigned char> expected = {
        255, 0,   255, 0,   0,   0,   0,   0,   0,   255,   // 1010 0000 01
        255, 255, 255, 255, 255, 255, 255, 255, 255, 255};  // 1111 1111 11
    EXPECT_EQ(out, expected);
}

}  // namespace
