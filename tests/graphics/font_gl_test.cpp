// Texture fonts on a real OpenGL context: where glyphs go in their atlases,
// that drawn text lands inside its measured box, and that drawing the same
// text again makes nothing new.
#include <GL/glew.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/font/ft_glyph.h"
#include "graphics/font/ft_glyph_store.h"
#include "graphics/font/ft_texture_font.h"
#include "support/gl_target.h"
#include "support/gl_test_context.h"
#include "support/output_capture.h"
#include FT_OUTLINE_H

namespace {

const std::string kGameFont = std::string(SALT_GAME_DIR) + "/Data/Ubuntu-Mono Regular.ttf";

// An off-screen RGBA target with a y-up pixel projection, cleared to black.
class Target {
public:
    Target(int width, int height) : target_(width, height, GlTarget::Rows::Up, Color(0, 0, 0)) {}
    bool complete() const { return target_.complete(); }

    // Red channel, row 0 at the bottom (y up, like the projection).
    std::vector<unsigned char> red() const {
        const std::vector<uint8_t> rgba = target_.rgba();
        std::vector<unsigned char> out(rgba.size() / 4);
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = rgba[i * 4];
        }
        return out;
    }
    int width() const { return target_.width; }
    int height() const { return target_.height; }

private:
    GlTarget target_;
};

std::vector<unsigned char> atlas_texels(unsigned texture, int width, int height) {
    std::vector<unsigned char> texels(static_cast<size_t>(width) * height);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_ALPHA, GL_UNSIGNED_BYTE, texels.data());
    return texels;
}

FTTextureGlyph* texture_glyph(FTTextureFont& font, uint32_t code) {
    return dynamic_cast<FTTextureGlyph*>(font.get_glyph_store()->get_glyph(code));
}

// Atlas-texel rectangle a glyph occupies.
struct Cell {
    int x, y, w, h;
};
Cell cell_of(const FTTextureFont& font, const FTTextureGlyph& g) {
    return {static_cast<int>(std::lround(g.get_uv_first().x * font.get_atlas_width())),
            static_cast<int>(std::lround(g.get_uv_first().y * font.get_atlas_height())),
            g.get_dest_width(), g.get_dest_height()};
}

class FontGl : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(context.ok());
        ASSERT_TRUE(target.complete());
        ASSERT_EQ(font.get_error(), 0) << kGameFont;
        ASSERT_TRUE(font.set_face_size(12, 96));
    }
    GlTestContext context{320, 96};
    Target target{320, 96};
    FTTextureFont font{kGameFont.c_str()};
};

constexpr Point3 kZero;

TEST_F(FontGl, RenderedTextLandsInsideItsBox) {
    const char* text = "Salt & Embers: gjpq|_ {}";
    const Point3 pen(12, 40, 0);
    const BoundingBox box = font.get_bbox(text, -1, pen, kZero);
    glColor4ub(255, 255, 255, 255);
    const Point3 end = font.render(text, -1, pen, kZero, 0xFFFF);
    EXPECT_DOUBLE_EQ(end.x, pen.x + 10.0 * 24);  // 24 characters of 10 pixels

    const std::vector<unsigned char> red = target.red();
    int lit = 0, min_x = 1 << 30, max_x = -1, min_y = 1 << 30, max_y = -1;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            if (red[static_cast<size_t>(y) * target.width() + x] > 8) {
                ++lit;
                min_x = std::min(min_x, x);
                max_x = std::max(max_x, x + 1);
                min_y = std::min(min_y, y);
                max_y = std::max(max_y, y + 1);
            }
        }
    }
    ASSERT_GT(lit, 100);
    // Bitmaps are the outline boxes taken out to whole pixels.
    EXPECT_GE(min_x, std::floor(box.lower.x) - 1);
    EXPECT_LE(max_x, std::ceil(box.upper.x) + 1);
    EXPECT_GE(min_y, std::floor(box.lower.y) - 1);
    EXPECT_LE(max_y, std::ceil(box.upper.y) + 1);
    // ...and the text fills it rather than sitting in a corner.
    EXPECT_LE(min_x, box.lower.x + 2);
    EXPECT_GE(max_x, box.upper.x - 2);
    EXPECT_LE(min_y, box.lower.y + 2);
    EXPECT_GE(max_y, box.upper.y - 2);
}

TEST_F(FontGl, FirstGlyphSitsAtThePaddingOfTheFirstAtlas) {
    for (bool outline : {false, true}) {
        FTTextureFont fresh(kGameFont.c_str(), outline);
        ASSERT_TRUE(fresh.set_face_size(12, 96));
        EXPECT_TRUE(fresh.get_atlases().empty());
        fresh.render("M", -1, kZero, kZero, 0);
        ASSERT_EQ(fresh.get_atlases().size(), 1u);
        // The whole face in one alpha atlas: 3377 cells of 20 x 22 pixels.
        EXPECT_EQ(fresh.get_atlas_width(), 4096);
        EXPECT_EQ(fresh.get_atlas_height(), 512);

        const int padding = outline ? 7 : 3;
        FTTextureGlyph* m = texture_glyph(fresh, 'M');
        ASSERT_NE(m, nullptr);
        const Cell cell = cell_of(fresh, *m);
        EXPECT_EQ(cell.x, padding);
        EXPECT_EQ(cell.y, padding);
        ASSERT_GT(cell.w, 0);
        ASSERT_GT(cell.h, 0);

        // Coverage is inside the glyph's cell and nowhere else.
        const int w = fresh.get_atlas_width();
        const std::vector<unsigned char> texels =
            atlas_texels(fresh.get_atlases()[0], w, fresh.get_atlas_height());
        int inside = 0, outside = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                const bool in_cell =
                    x >= cell.x && x < cell.x + cell.w && y >= cell.y && y < cell.y + cell.h;
                (in_cell ? inside : outside) += texels[static_cast<size_t>(y) * w + x] != 0;
            }
        }
        EXPECT_GT(inside, cell.w * cell.h / 4);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(FontGl, GlyphsFillRowsLeftToRightAndWrapAtTheEdge) {
    // A space has no bitmap: it takes the padding and nothing else.
    font.render(" ", -1, kZero, kZero, 0);
    FTTextureGlyph* space = texture_glyph(font, ' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->get_dest_width(), 0);
    EXPECT_EQ(space->get_dest_height(), 0);
    EXPECT_EQ(font.get_x_offset(), 6);

    // Enough distinct characters to fill more than one 4096-texel row.
    std::vector<uint32_t> codes;
    for (uint32_t c = 0x21; c < 0x7F; ++c) {
        codes.push_back(c);
    }
    for (uint32_t c = 0xA1; c < 0x250; ++c) {
        codes.push_back(c);
    }
    for (uint32_t c = 0x400; c < 0x460; ++c) {
        codes.push_back(c);
    }
    std::u16string text(codes.begin(), codes.end());
    font.get_bbox(text.c_str(), -1, kZero, kZero);
    ASSERT_EQ(font.get_atlases().size(), 1u);

    const int w = font.get_atlas_width();
    const int cell_width = 20, cell_height = 22;  // the face's box at 16 ppem
    int x = 6, y = 3, wraps = 0;
    for (uint32_t code : codes) {
        FTTextureGlyph* g = texture_glyph(font, code);
        ASSERT_NE(g, nullptr) << code;
        if (x > w - cell_width) {
            x = 3;
            y += cell_height;
            ++wraps;
        }
        const Cell cell = cell_of(font, *g);
        ASSERT_EQ(cell.x, x) << std::hex << code;
        ASSERT_EQ(cell.y, y) << std::hex << code;
        ASSERT_LE(cell.x + cell.w, w);
        const BoundingBox& box = g->get_bbox();
        x += static_cast<int>(box.upper.x - box.lower.x + 3 + 0.5);
        ASSERT_GE(x, cell.x + cell.w) << "cells overlap at " << std::hex << code;
    }
    EXPECT_GE(wraps, 1);
}

TEST_F(FontGl, SizeChangeDropsTheAtlasesAndStartsAFreshOne) {
    font.render("abc", -1, kZero, kZero, 0);
    const unsigned first = font.get_atlases()[0];
    ASSERT_TRUE(font.set_face_size(24, 96));
    EXPECT_TRUE(font.get_atlases().empty());
    EXPECT_EQ(glIsTexture(first), GL_FALSE);
    font.render("a", -1, kZero, kZero, 0);
    ASSERT_EQ(font.get_atlases().size(), 1u);
    const Cell cell = cell_of(font, *texture_glyph(font, 'a'));
    EXPECT_EQ(cell.x, 3);
    EXPECT_EQ(cell.y, 3);
}

TEST_F(FontGl, SameLatinTextEveryTickMakesNoNewGlyphOrAtlas) {
    // 8-bit Latin text read as UTF-8: its accented letters swallow the
    // letters after them into codes beyond Unicode.
    const char* text =
        "Gr\xFC\xDF"
        "e aus K\xF6ln: \xC4pfel, \xD6l und K\xE4se f\xFCr 5 Taler";
    font.get_bbox(text, -1, kZero, kZero);
    font.render(text, -1, kZero, kZero, 0);
    const size_t glyphs = font.get_glyph_store()->get_glyph_list_size();
    const size_t atlases = font.get_atlases().size();
    const int x = font.get_x_offset(), y = font.get_y_offset();
    for (int tick = 0; tick < 1000; ++tick) {
        font.get_bbox(text, -1, kZero, kZero);
        font.render(text, -1, kZero, kZero, 0);
    }
    EXPECT_EQ(font.get_glyph_store()->get_glyph_list_size(), glyphs);
    EXPECT_EQ(font.get_atlases().size(), atlases);
    EXPECT_EQ(font.get_x_offset(), x);
    EXPECT_EQ(font.get_y_offset(), y);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontGl, FaceBoxFarBeyondItsEmStillSharesOneAtlas) {
    // A damaged file's global box of +-32767 units on a 16-unit em would make
    // a cell far larger than any atlas, and so one atlas per glyph.
    FT_Face face = *font.get_face().get_face();
    face->bbox = FT_BBox{-32767, -32767, 32767, 32767};
    face->units_per_EM = 16;
    font.render("abcdefghijklmnopqrstuvwxyz", -1, kZero, kZero, 0);
    EXPECT_EQ(font.get_atlases().size(), 1u);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontGl, AGlyphLargerThanTheAtlasIsLeftBlankUnrendered) {
    // A damaged file's outline, 500 times the size of a "W": its bitmap
    // would be thousands of pixels a side, more than any atlas holds (a
    // damaged font's glyphs of tens of thousands of pixels took FreeType
    // hundreds of megabytes and seconds each to clear). Plain and stroked,
    // the glyph keeps its advance and draws nothing; a glyph the atlas holds
    // is rendered as before.
    font.render("M", -1, kZero, kZero, 0);
    const unsigned atlas = font.get_atlases()[0];
    const int w = font.get_atlas_width(), h = font.get_atlas_height();
    FTFace& face = font.get_face();
    const unsigned index = FT_Get_Char_Index(*face.get_face(), 'W');
    for (const bool outline : {false, true}) {
        SCOPED_TRACE(outline ? "stroked" : "plain");
        FT_GlyphSlot slot = face.load_glyph(index, FT_LOAD_FORCE_AUTOHINT);
        ASSERT_NE(slot, nullptr);
        const FTTextureGlyph fitting(slot, atlas, 3, 3, w, h, outline);
        EXPECT_GT(fitting.get_dest_width(), 0);
        EXPECT_EQ(fitting.get_error(), 0);

        FT_Matrix grow{500 * 0x10000L, 0, 0, 500 * 0x10000L};
        FT_Outline_Transform(&slot->outline, &grow);
        const FTTextureGlyph huge(slot, atlas, 3, 3, w, h, outline);
        EXPECT_EQ(huge.get_error(), FT_Err_Raster_Overflow);
        EXPECT_EQ(huge.get_dest_width(), 0);
        EXPECT_EQ(huge.get_dest_height(), 0);
        EXPECT_FLOAT_EQ(huge.get_advance(), fitting.get_advance());
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(FontGl, BitmapsPastTheAtlasEdgesAreReportedAndKeptInside) {
    font.render("M", -1, kZero, kZero, 0);
    const unsigned atlas = font.get_atlases()[0];
    const int w = font.get_atlas_width(), h = font.get_atlas_height();
    FTFace& face = font.get_face();
    FT_GlyphSlot slot =
        face.load_glyph(FT_Get_Char_Index(*face.get_face(), 'W'), FT_LOAD_FORCE_AUTOHINT);
    ASSERT_NE(slot, nullptr);

    begin_stderr_capture();
    // Past the bottom edge: cut to the rows that fit, top rows kept.
    FTTextureGlyph low(slot, atlas, 100, h - 3, w, h, false);
    // Past the right edge: refused by OpenGL, the glyph stays blank.
    FTTextureGlyph right(slot, atlas, w - 2, 3, w, h, false);
    glGetError();
    const std::string err = end_stderr_capture();

    EXPECT_EQ(low.get_dest_height(), 3);
    EXPECT_DOUBLE_EQ(low.get_uv_second().y, 1.0);
    const std::vector<unsigned char> texels = atlas_texels(atlas, w, h);
    int low_lit = 0, right_lit = 0;
    for (int y = h - 3; y < h; ++y) {
        for (int x = 100; x < 100 + low.get_dest_width(); ++x) {
            low_lit += texels[static_cast<size_t>(y) * w + x] != 0;
        }
    }
    for (int y = 3; y < 3 + right.get_dest_height(); ++y) {
        for (int x = w - 2; x < w; ++x) {
            right_lit += texels[static_cast<size_t>(y) * w + x] != 0;
        }
    }
    EXPECT_GT(low_lit, 0);
    EXPECT_EQ(right_lit, 0);
    EXPECT_THAT(err, testing::MatchesRegex("ASSERTION FAILED \\(ft_glyph.cpp:[0-9]+\\): "
                                           "yOffset \\+ destHeight <= h\n"
                                           "ASSERTION FAILED \\(ft_glyph.cpp:[0-9]+\\): "
                                           "xOffset \\+ destWidth <= w\n"));
}

}  // namespace
